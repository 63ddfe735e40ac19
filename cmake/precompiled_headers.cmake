# Precompiled headers (-DMORVA_PRECOMPILED_HEADERS=ON). Most of the time a
# file of ours takes to compile goes into the Qt and standard headers it
# includes; with the option they are compiled once per group of targets that
# share compile flags, and the other targets of the group reuse that result
# (REUSE_FROM). Off by default: a file that forgets an include still builds
# with them, and ccache caches such files only with the sloppiness that
# tools/compiler-cache.sh sets.
option(MORVA_PRECOMPILED_HEADERS "Precompile the Qt and standard headers the targets share" OFF)
#
# The lists hold only headers that most files of a group include anyway.
set(MORVA_PCH_CORE
  <string> <vector> <map> <memory> <algorithm> <functional> <optional>
  <QString> <QByteArray> <QDir> <QFileInfo>)
set(MORVA_PCH_WIDGETS ${MORVA_PCH_CORE}
  <QApplication> <QWidget> <QDialog> <QDialogButtonBox> <QPushButton> <QLabel> <QLineEdit>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QListWidget> <QKeyEvent> <QPainter>)
set(MORVA_PCH_TESTS ${MORVA_PCH_CORE} <QTest> <QTemporaryDir> <QFile> <support/test_services.h>)
set(MORVA_PCH_WIDGET_TESTS ${MORVA_PCH_WIDGETS} <QTest> <QTemporaryDir> <QFile> <support/test_services.h>
  <view/frame/main_frame.h> <view/keyboard/morva_view.h> <view/keyboard/view_state.h>)

# The headers of the list, precompiled for the target.
function(morva_precompile target)
  if(MORVA_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# The target uses what another target of the same compile flags precompiled.
function(morva_reuse_precompiled target from)
  if(MORVA_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# Linking: every test program links the core and the widgets statically, and
# with the debug information copied in, each of those links took some
# twenty seconds on the 2-core build machine. The debug information stays in
# .dwo files beside the objects instead (gdb and the sanitizers' symbolizer
# find it there), and lld or gold links where installed: together a link
# takes a tenth of the time.
option(MORVA_SPLIT_DEBUG_INFO "Keep debug information in .dwo files beside the objects" ON)
if(MORVA_SPLIT_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-gsplit-dwarf>)
endif()

# MORVA_USE_LINKER holds the option that chose it, for checks of what that
# linker accepts (CMake's checks do not see add_link_options).
include(CheckLinkerFlag)
set(MORVA_USE_LINKER "")
foreach(linker lld gold)
  check_linker_flag(CXX "-fuse-ld=${linker}" MORVA_LINKER_${linker})
  if(MORVA_LINKER_${linker})
    set(MORVA_USE_LINKER -fuse-ld=${linker})
    add_link_options(${MORVA_USE_LINKER})
    break()
  endif()
endforeach()

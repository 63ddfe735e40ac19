#pragma once
// The main window: the keyboard view above the modifier views, the status
// bar, the keysym and Try the Keyboard dialogs beside it, and the parts it
// owns and wires: commands, menus, File and session commands, recent files,
// modal dialogs, the local endpoint and the fitting to the keyboard.
#include "document/morva_doc.h"
#include "view/frame/command_table.h"
#include "view/frame/editor_endpoint.h"
#include "view/frame/file_commands.h"
#include "view/frame/frame_dialogs.h"
#include "view/frame/frame_fitting.h"
#include "view/frame/frame_menus.h"
#include "view/frame/recent_files.h"
#include "view/frame/session_commands.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QSplitter;
class QStackedWidget;
class QToolBar;

class QScrollArea;

namespace morva {

class CMorvaApp;
class CMorvaView;
class CModx;
class CModcap;
class CKeysymDlg;
class CTryKeyboardDlg;

class CMainFrame : public QMainWindow, public DocumentViews {
    Q_OBJECT
public:
    explicit CMainFrame(CMorvaApp &app);
    ~CMainFrame() override;

    CMorvaView *view() const { return m_view; }
    CModx *modx() const { return m_modx; }
    CModcap *modcap();
    CommandTable &commands() { return m_commands; }
    QToolBar *toolBar() const { return m_toolBar; }

    // After a keyboard was opened or made: mapping mode, fitted frame.
    void initialUpdate();
    // The idle pass: command states and the status-bar version text.
    void onIdle();
    // The panes and the window fitted to the keyboard.
    void fitFrameToKeyboard();

    CMorvaApp &app() const { return m_app; }

    // Commands of the application.
    FileCommands &files() { return m_files; }
    SessionCommands &sessionCommands() { return m_sessionCommands; }
    // Keysym legends on the caps, on or off; remembered in the settings.
    void showLegends(bool show);
    static constexpr const char *kLegendsSetting = "View/KeysymLegends";
    // The desktop's key labels on the caps, on or off; remembered.
    void showLabelsOnCaps(bool labels);
    static constexpr const char *kLabelsOnCapsSetting = "View/KeyLabelsOnCaps";
    // The keyboard's zoom in percent, or CMorvaView::kZoomToFit; remembered
    // ("fit" or the percent).
    void setZoom(int percent);
    static constexpr const char *kZoomSetting = "View/Zoom";
    // Where the user last moved the keysym dialog: "x y" on the screen.
    static constexpr const char *kKeysymDialogPositionSetting = "KeysymDialog/Position";
    // Keyboard > Keysym Editor: our own editor of the keysym definition
    // file; where a build has none (keysymEditor empty), the suite's
    // editor library in the install directory, or a message naming it.
    std::function<void()> keysymEditor;
    // Where the keysym editor announces a saved file; the editors' own
    // endpoint unless a test says otherwise.
    std::string keysymNoticePath;
    // Opens the keysym dialog on the selected key, or loads the key into the
    // dialog already open.
    void openKeysymDialog();
    // The modal dialogs of the commands.
    FrameDialogs &dialogs() { return m_dialogs; }
    void tryKeyboard();
    CTryKeyboardDlg *tryKeyboardDialog() const;
    CKeysymDlg *keysymDialog() const;
    void switchMode(bool design);
    // The window's title names the keyboard and shows whether it is modified.
    void updateTitle();
    RecentFiles &recentFiles() { return m_recent; }
    // Where the suite's programs reach this editor.
    EditorEndpoint &endpoint() { return *m_endpoint; }
    // Says in the status bar what was done, or why a command is off; the
    // text stays a while, then the version line comes back.
    void say(const QString &what);
    void say(int id, const std::vector<std::string> &inserts = {});
    // F10: the first menu opens, its entries reachable with the arrow keys.
    void openMenus();
    // The key combination is the shortcut of a command that is off: the
    // status bar says why. False for any other key.
    bool explainOffShortcut(const QKeyEvent &event);
    static constexpr int kFeedbackMs = 15000;

    // How dialogs run; tests answer them without a modal loop.
    std::function<int(QDialog &)> execDialog;

    // DocumentViews.
    void updateAllViews() override;
    void documentChanged(unsigned what) override;
    void destroyKeyItems() override;
    bool hasKeyItems() const override;
    void destroyKeysymDialog() override;
    bool hasKeysymDialog() const override;
    bool showsDesignMode() const override;
    int selectedItem() const override;
    void setSelectedItem(int item) override;
    Rect viewArea() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the first frame does not need waits until it is drawn.
    void afterFirstFrame();
    // The keysym table is read again (it was saved here or elsewhere).
    void reloadKeysymTable();
    // Lower row and keyboard view sizes for the mode.
    void layoutPanes(int constant = 10);
    void nameFrameParts();

    CMorvaApp &m_app;
    CommandTable m_commands;
    RecentFiles m_recent;
    FileCommands m_files;
    SessionCommands m_sessionCommands;
    FrameDialogs m_dialogs;
    CMorvaView *m_view;
    CModx *m_modx;
    CModcap *m_modcap = nullptr;
    QSplitter *m_outer;
    QStackedWidget *m_lower;
    QToolBar *m_toolBar;
    std::unique_ptr<FrameMenus> m_menus;
    std::unique_ptr<FrameFitting> m_fitting;
    EditorEndpoint *m_endpoint;
    bool m_drawn = false;
    QScrollArea *m_viewArea = nullptr;
    std::array<QPoint, 2> m_scrolled{}; // where the view was scrolled, in mapping and design mode
    QPointer<CKeysymDlg> m_keysymDialog;
    QPointer<CTryKeyboardDlg> m_tryDialog; // Try the Keyboard, open beside the editor
};

} // namespace morva

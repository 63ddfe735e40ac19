#include "main_frame.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/editors/binding_editor.h"
#include "view/editors/keysym_dialog.h"
#include "view/editors/try_keyboard_dialog.h"
#include "view/frame/command_ids.h"
#include "view/frame/dialog_placement.h"
#include "view/frame/frame_commands.h"
#include "view/frame/modifier_views.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/key_words.h"
#include "view/widgets/local_text.h"
#include "view/widgets/plain_accessible_names.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QSysInfo>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace morva {

namespace {
// The platform the version line names: the system and processor the
// editor runs on ("Linux x86_64").
std::string platformName()
{
    QString system = QSysInfo::kernelType();
    if (!system.isEmpty())
        system[0] = system[0].toUpper();
    return (system + ' ' + QSysInfo::currentCpuArchitecture()).trimmed().toStdString();
}
} // namespace

CMainFrame::CMainFrame(CMorvaApp &app)
    : m_app(app), m_recent(app.services(), m_commands), m_files(*this, app, m_recent),
      m_sessionCommands(app, {this, [this](const std::string &preselected, const std::string &note) {
                                  return m_files.chooseLayoutTemplate(preselected, note);
                              }, [this](QDialog &d) { return execDialog(d); },
                              [this] { initialUpdate(); },
                              [this](int id, const std::vector<std::string> &inserts) { say(id, inserts); }}),
      m_dialogs(*this, app)
{
    execDialog = [](QDialog &d) { return d.exec(); };
    useMnemonicFreeAccessibleNames();
    keysymEditor = [this] { m_dialogs.editKeysymDefinitions(); };
    setObjectName("Morva");
    m_view = new CMorvaView(app);
    m_outer = new QSplitter(Qt::Vertical, this);
    m_outer->setChildrenCollapsible(true);
    // Where the screen cannot hold the whole keyboard, the view scrolls
    // rather than cut keys off.
    m_viewArea = new QScrollArea(m_outer);
    m_viewArea->setObjectName("keyboardArea");
    m_viewArea->setAccessibleName(local(m_app.text(sid::KeyboardAreaName)));
    m_viewArea->setWidget(m_view);
    m_viewArea->setWidgetResizable(true);
    m_viewArea->setFrameShape(QFrame::NoFrame);
    m_viewArea->setFocusPolicy(Qt::NoFocus);
    m_outer->addWidget(m_viewArea);
    m_lower = new QStackedWidget(m_outer);
    m_modx = new CModx(app, *m_view, m_lower);
    m_lower->addWidget(m_modx);
    m_outer->addWidget(m_lower);
    setCentralWidget(m_outer);
    m_fitting = std::make_unique<FrameFitting>(*this, *m_outer, *m_view);
    m_toolBar = addToolBar(local(m_app.text(sid::ToolbarTitle)));
    m_toolBar->setObjectName("toolbar");
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    m_menus = std::make_unique<FrameMenus>(app, m_commands, *this, *m_toolBar);
    statusBar();
    nameFrameParts();

    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        QSize s = screen->size();
        setGeometry(s.width() / 3, s.height() / 3, s.width() / 3, s.height() / 3);
    }
    // Keysym legends are shown unless the user switched them off.
    if (const SettingsStore *settings = m_app.services().settings) {
        if (auto legends = settings->value(kLegendsSetting))
            m_view->setShowsLegends(*legends != "0");
        m_view->setLabelsOnCaps(settings->value(kLabelsOnCapsSetting) == std::optional<std::string>("1"));
        if (auto zoom = settings->value(kZoomSetting); zoom && *zoom != "fit") {
            const int percent = QString::fromStdString(*zoom).toInt();
            if (percent >= 25 && percent <= 400)
                m_view->setZoom(percent);
        }
    }
    addFrameCommands(*this);
    const std::vector<RecentFiles::Place> recentPlaces = m_menus->build();
    m_sessionCommands.explainUnavailable(m_commands);
    m_recent.setPlaces(recentPlaces);
    m_menus->showMenus(false);
    m_menus->showTools(false);
    app.document()->setViews(this);

    connect(m_view, &CMorvaView::documentUpdated, this, &CMainFrame::updateAllViews);
    connect(m_view, &CMorvaView::menuKeyPressed, this, &CMainFrame::openMenus);
    connect(m_view, &CMorvaView::statusText, this, qOverload<const QString &>(&CMainFrame::say));
    m_view->offShortcut = [this](const QKeyEvent &event) { return explainOffShortcut(event); };
    // Assistive technology reads the status bar's message as its description.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        statusBar()->setAccessibleDescription(message);
    });
    connect(m_view, &CMorvaView::keyDoubleClicked, this, &CMainFrame::openKeysymDialog);
    connect(m_view, &CMorvaView::keySelected, this, [this] {
        // Another key is selected: it is loaded; what was not applied is dropped.
        if (m_keysymDialog && m_keysymDialog->m_open)
            m_keysymDialog->LoadKey(m_view->keyOfItem(m_view->selectedItem()));
    });
    if (auto *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CMainFrame::onIdle);
    m_endpoint = new EditorEndpoint([this] { reloadKeysymTable(); }, this);
    updateTitle();
}

CMainFrame::~CMainFrame()
{
    if (CMorvaDoc *doc = m_app.document())
        doc->setViews(nullptr);
}

void CMainFrame::say(const QString &what)
{
    statusBar()->showMessage(what, kFeedbackMs);
}

void CMainFrame::say(int id, const std::vector<std::string> &inserts)
{
    const StringTable *strings = m_app.services().strings;
    say(strings ? local(strings->format(id, inserts)) : QString());
}

void CMainFrame::openMenus()
{
    m_menus->openFirstMenu();
}

bool CMainFrame::explainOffShortcut(const QKeyEvent &event)
{
    const int id = m_commands.commandOfShortcut(QKeySequence(event.keyCombination()));
    if (id == 0)
        return false;
    m_commands.update();
    const QString reason = m_commands.whyOff(id);
    if (reason.isEmpty())
        return false;
    say(reason);
    return true;
}

void CMainFrame::keyPressEvent(QKeyEvent *event)
{
    // A shortcut of a command that is off, pressed in any control that
    // does not take it: the status bar says why.
    if (explainOffShortcut(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The frame's own parts, as assistive technology announces them.
void CMainFrame::nameFrameParts()
{
    auto name = [this](QWidget *w, int id) {
        if (w)
            w->setAccessibleName(local(m_app.text(id)));
    };
    name(menuBar(), sid::MenuBarName);
    name(statusBar(), sid::StatusBarName);
    name(statusBar()->findChild<QSizeGrip *>(), sid::SizeGripName);
    name(m_outer, sid::PanesName);
    for (int i = 0; i < m_outer->count(); ++i)
        name(m_outer->handle(i), sid::PaneDividerName);
    // Shown when the window is too narrow for every button.
    name(m_toolBar->findChild<QToolButton *>("qt_toolbar_ext_button"), sid::MoreToolsName);
}

void CMainFrame::onIdle()
{
    m_commands.update();
    m_menus->nameUndoSteps();
    const StringTable *strings = m_app.services().strings;
    std::string version = QApplication::applicationVersion().toStdString();
    if (strings && statusBar()->currentMessage().isEmpty())
        statusBar()->showMessage(local(strings->format(sid::VersionLine, {platformName(), version})));
}

// Views -----------------------------------------------------------------------

void CMainFrame::updateAllViews()
{
    if (m_tryDialog)
        m_tryDialog->follow();
    m_modx->onUpdate();
    if (m_modcap)
        m_modcap->onUpdate();
}

// The view fills the scroll area and is never smaller than the keyboard:
// its whole size is what can be shown, scrolled to or not.
Rect CMainFrame::viewArea() const { return {0, 0, m_view->width(), m_view->height()}; }

void CMainFrame::documentChanged(unsigned what)
{
    // An outline placed below the keyboard widens its bounds: the view grows
    // with them, and the window scrolls to it.
    if (what & ChangedOutlines) {
        m_fitting->growViewTo(m_view->roomForKeyboard(m_app.document()->bounds()));
    }
    m_view->documentChanged(what);
    // The keysym dialog shows the selected key as it is now (an Undo may
    // have changed it); what was not applied is dropped, as for another key.
    if (what == ChangedEverything && m_keysymDialog && m_keysymDialog->m_open)
        m_keysymDialog->LoadKey(m_view->keyOfItem(m_view->selectedItem()));
    // An edit the view makes is shown once the view has its selection.
    m_view->viewsChanged();
    updateTitle();
    m_menus->nameUndoSteps();
}

CModcap *CMainFrame::modcap()
{
    // Design mode's lower view is made the first time design mode needs it.
    if (!m_modcap) {
        m_modcap = new CModcap(m_app, *m_view, m_lower);
        m_lower->addWidget(m_modcap);
        connect(m_modcap, &CModcap::statusText, this, qOverload<const QString &>(&CMainFrame::say));
    }
    return m_modcap;
}

void CMainFrame::destroyKeyItems() { m_view->destroyKeyItems(); }

bool CMainFrame::hasKeyItems() const { return !m_view->items().empty(); }

CTryKeyboardDlg *CMainFrame::tryKeyboardDialog() const { return m_tryDialog; }

void CMainFrame::tryKeyboard()
{
    if (!m_tryDialog) {
        m_tryDialog = new CTryKeyboardDlg(m_app, *m_app.document(), this);
        m_tryDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_tryDialog->follow();
    m_tryDialog->show();
    m_tryDialog->raise();
    m_tryDialog->activateWindow();
    m_tryDialog->field()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::openKeysymDialog()
{
    const CKeyW *key = m_view->keyOfItem(m_view->selectedItem());
    if (!m_keysymDialog || !m_keysymDialog->m_open) {
        CKeysymDlg::Host host;
        host.storeIntoSelectedKey = [this](const CXsym &binding) {
            // Named as its cap named it when it was chosen.
            const QString name = m_view->capNameOf(m_view->selectedItem());
            const bool stored = m_view->storeBindingIntoSelectedKey(binding);
            const CKeyW *key = m_view->keyOfItem(m_view->selectedItem());
            if (stored && key)
                say(sid::StatusKeyApplied, {localBytes(name)});
            else
                say(sid::StatusNotApplied);
            return stored;
        };
        host.activateKeyboardView = [this] { m_view->setFocus(Qt::OtherFocusReason); };
        // OK: the binding, stored when it changed, has marked the document.
        host.markModified = [this] { updateTitle(); };
        m_keysymDialog = new CKeysymDlg(m_app, std::move(host), this);
        // Off the key caps: beside the window or below the keyboard's shown
        // part; where the screen has no such room, off the cap it edits.
        const QRect viewport(m_viewArea->viewport()->mapToGlobal(QPoint()), m_viewArea->viewport()->size());
        const QRect keyboard = QRect(m_view->mapToGlobal(QPoint()), m_view->size()).intersected(viewport);
        const CItemW *item = m_view->selectedItem();
        const QRect cap = item ? QRect(m_view->mapToGlobal(item->m_rect.topLeft()), item->m_rect.size()) : QRect();
        placeOffKeyboard(*m_keysymDialog, *this, keyboard, cap, m_app.services().settings, kKeysymDialogPositionSetting);
        m_keysymDialog->show();
    }
    m_keysymDialog->LoadKey(key);
    m_keysymDialog->raise();
    m_keysymDialog->activateWindow();
    m_commands.update();
}

CKeysymDlg *CMainFrame::keysymDialog() const { return m_keysymDialog.data(); }

bool CMainFrame::hasKeysymDialog() const { return !m_keysymDialog.isNull(); }

void CMainFrame::destroyKeysymDialog()
{
    if (m_keysymDialog) {
        m_keysymDialog->m_open = false;
        delete m_keysymDialog.data();
    }
}

bool CMainFrame::showsDesignMode() const { return viewState().designMode; }

int CMainFrame::selectedItem() const { return viewState().selectedItem; }

void CMainFrame::setSelectedItem(int item) { viewState().selectedItem = item; }

void CMainFrame::initialUpdate()
{
    // What was said of the keyboard before (saved, applied) is not said of
    // this one.
    statusBar()->clearMessage();
    m_scrolled = {};
    viewState().designMode = false;
    m_menus->showMenus(false);
    m_menus->showTools(false);
    m_lower->setCurrentWidget(m_modx);
    m_view->onInitialUpdate();
    fitFrameToKeyboard();
    layoutPanes();
    updateTitle();
    m_view->setFocus();
}

void CMainFrame::switchMode(bool design)
{
    // Each mode keeps where its view was scrolled.
    QScrollBar *across = m_viewArea->horizontalScrollBar(), *down = m_viewArea->verticalScrollBar();
    m_scrolled[viewState().designMode ? 1 : 0] = QPoint(across->value(), down->value());
    m_menus->showMenus(design);
    viewState().designMode = design;
    m_lower->setCurrentWidget(design ? static_cast<QWidget *>(modcap()) : m_modx);
    m_menus->showTools(design);
    if (design)
        m_view->toDesignMode();
    else
        m_view->toMappingMode();
    // The modes' read-outs differ in height: the window fits the mode, so
    // that the keyboard shows whole where the screen has room. Design mode
    // draws the layout at its size, mapping mode at the zoom.
    m_fitting->fitToKeyboard(m_view->roomForKeyboard(m_app.document()->bounds()), design, m_app.services().screen);
    layoutPanes(20);
    updateAllViews();
    across->setValue(m_scrolled[design ? 1 : 0].x());
    down->setValue(m_scrolled[design ? 1 : 0].y());
}

void CMainFrame::layoutPanes(int constant) { m_fitting->layoutPanes(viewState().designMode, constant); }

void CMainFrame::fitFrameToKeyboard()
{
    if (!m_fitting->fitToKeyboard(m_view->roomForKeyboard(m_app.document()->bounds()), viewState().designMode,
                                  m_app.services().screen))
        return;
    if (viewState().designMode)
        modcap()->clearTexts();
    updateAllViews();
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutPanes();
}

void CMainFrame::updateTitle()
{
    CMorvaDoc &doc = *m_app.document();
    std::string title = doc.GetTitle().empty() ? m_app.text(sid::Untitled) : doc.GetTitle();
    setWindowTitle(local(title) + "[*] - Morva");
    setWindowModified(doc.IsModified());
    if (m_tryDialog)
        m_tryDialog->follow(); // every edit ends here or in updateAllViews
}

bool CMainFrame::event(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::UpdateRequest)
        setWindowModified(m_app.document() && m_app.document()->IsModified());
    return QMainWindow::event(event);
}

void CMainFrame::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (!m_drawn) {
        m_drawn = true;
        QTimer::singleShot(0, this, &CMainFrame::afterFirstFrame);
    }
}

void CMainFrame::afterFirstFrame()
{
    // Other programs reach the editor here; nothing sends before the user
    // has done something, and making the socket takes a millisecond.
    if (!m_endpoint->listening())
        m_endpoint->listen(EditorEndpoint::defaultName());
#ifdef __GLIBC__
    // Building the window and its first faces freed a few hundred kilobytes
    // that the allocator would otherwise keep for the life of the process.
    malloc_trim(0);
#endif
}

void CMainFrame::reloadKeysymTable()
{
    m_app.reloadKeysymTable();
    // An open keysym dialog or keysym page lists the table as it is now,
    // not as it was when it opened.
    for (CBindingEditor *editor : findChildren<CBindingEditor *>())
        editor->tableReloaded();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (!m_app.document()->SaveModified() || !m_sessionCommands.leave()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Application commands --------------------------------------------------------

void CMainFrame::showLabelsOnCaps(bool labels)
{
    m_view->setLabelsOnCaps(labels);
    if (m_app.services().settings)
        m_app.services().settings->setValue(kLabelsOnCapsSetting, labels ? "1" : "0");
    // The keysym dialog's title names its key as the caps do.
    if (m_keysymDialog && m_keysymDialog->m_open)
        m_keysymDialog->LoadKey(m_view->keyOfItem(m_view->selectedItem()));
    m_commands.update();
}

void CMainFrame::setZoom(int percent)
{
    m_view->setZoom(percent);
    // A larger keyboard than the window scrolls; fitting, the view is the
    // window's pane and the keyboard follows its size.
    m_fitting->growViewTo(m_view->roomForKeyboard(m_app.document()->bounds()));
    if (m_app.services().settings)
        m_app.services().settings->setValue(kZoomSetting,
                                            percent == CMorvaView::kZoomToFit ? "fit" : std::to_string(percent));
    m_commands.update();
}

void CMainFrame::showLegends(bool show)
{
    m_view->setShowsLegends(show);
    if (m_app.services().settings)
        m_app.services().settings->setValue(kLegendsSetting, show ? "1" : "0");
    m_commands.update();
}

} // namespace morva

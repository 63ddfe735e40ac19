#include "frame_commands.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "keymap/compose_export.h"
#include "keymap/klc_export.h"
#include "keymap/klc_import.h"
#include "keymap/kle_export.h"
#include "keymap/kle_import.h"
#include "platform/string_ids.h"
#include "view/frame/command_ids.h"
#include "view/frame/frame_dialogs.h"
#include "view/frame/key_edit_commands.h"
#include "view/frame/main_frame.h"
#include "view/frame/picture_commands.h"
#include "view/frame/session_commands.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/local_text.h"

#include <QDir>

#include <cmath>

namespace morva {

namespace {
constexpr uint32_t kMainFrameResource = 128;

// Every command that can be off says why in its tool tip; the first rule a
// command fails is the reason given.
void explainCommands(CMainFrame &frame)
{
    CommandTable &commands = frame.commands();
    CMorvaDoc &doc = *frame.app().document();
    auto why = [&frame](int id) { return local(frame.app().text(id)); };
    auto design = [] { return viewState().designMode; };
    auto fileReason = [&frame, why, design] {
        return design() ? why(sid::OffInDesignMode) : frame.hasKeysymDialog() ? why(sid::OffKeysymDialogOpen) : QString();
    };
    for (int id : {cmd::FileNew, cmd::FileOpen, cmd::NewFromSessionKeymap, cmd::NewFromDesktopLayout, cmd::NewFromWindowsLayout})
        commands.explain(id, fileReason);
    for (int i = 0; i < RecentFiles::kCount; ++i)
        commands.explain(cmd::FileMru1 + i, fileReason);
    commands.explain(cmd::FileSave, [why, design] {
        return design() ? why(sid::OffInDesignMode) : why(sid::OffNothingToSave);
    });
    for (int id : {int(cmd::FileSaveAs), int(cmd::KeysymLegends), int(cmd::KeyLabelsOnCaps), int(cmd::UninstallFromDesktop),
                   cmd::ShowLayer1 + 0, cmd::ShowLayer1 + 1, cmd::ShowLayer1 + 2, cmd::ShowLayer1 + 3})
        commands.explain(id, [why] { return why(sid::OffInDesignMode); });
    commands.explain(cmd::KeysymDialog, [why, design] {
        return design() ? why(sid::OffInDesignMode) : why(sid::OffNoKeySelected);
    });
    for (int id : {cmd::ComposeSequences, cmd::Macros, cmd::KeyboardSettings, cmd::ApplyToSession, cmd::FindCharacter, cmd::DeadKeys,
                   cmd::GoToKey, cmd::NextKey, cmd::PreviousKey,
                   cmd::InstallForDesktop, cmd::TryKeyboard, cmd::ExportForWindows, cmd::Print, cmd::ExportPicture}) {
        commands.explain(id, [why, design, &doc] {
            return design() ? why(sid::OffInDesignMode) : doc.keys().empty() ? why(sid::OffNoKeys) : QString();
        });
    }
    commands.explain(cmd::GridStep, [why, design] {
        return design() ? why(sid::OffWhileMaximized) : why(sid::OffInMappingMode);
    });
    for (int id : {cmd::NewOutline, cmd::DeleteOutline, cmd::ArrowMove, cmd::DuplicateOutline}) {
        commands.explain(id, [why, design] { return design() ? why(sid::OffNoOutlineSelected) : why(sid::OffInMappingMode); });
    }
    commands.explain(cmd::ImportPhysicalLayout, [why] { return why(sid::OffInMappingMode); });
    commands.explain(cmd::ExportPhysicalLayout, [why, design] {
        return design() ? why(sid::OffNoOutlines) : why(sid::OffInMappingMode);
    });
    const std::pair<int, int> zoomReasons[] = {{cmd::ZoomIn, sid::OffLargestZoom}, {cmd::ZoomOut, sid::OffSmallestZoom},
                                               {cmd::ZoomFit, sid::OffZoomFits}};
    for (const auto &[id, off] : zoomReasons) {
        commands.explain(id, [why, design, &doc, reason = off] {
            return design() ? why(sid::OffInDesignMode) : doc.keys().empty() ? why(sid::OffNoKeys) : why(reason);
        });
    }
    commands.explain(cmd::KeysymEditor, [why] { return why(sid::OffKeysymDialogOpen); });
    commands.explain(cmd::EditUndo, [why] { return why(sid::OffNothingToUndo); });
    commands.explain(cmd::EditRedo, [why] { return why(sid::OffNothingToRedo); });
    // The mode commands give no reason: the checked one is the mode on.
}

// File > New from Windows Layout: the source is read before the layout
// template is asked for, so that a file refused changes nothing.
void newFromWindowsLayout(CMainFrame &frame)
{
    CMorvaDoc &doc = *frame.app().document();
    const Services &services = frame.app().services();
    KlcLayout klc;
    if (!doc.SaveModified() || !chooseWindowsLayout(services, QDir::homePath().toLocal8Bit().toStdString(), klc))
        return;
    const std::string chosen = frame.files().chooseLayoutTemplate();
    if (!chosen.empty() && morva::newFromWindowsLayout(doc, services, chosen, klc, composeLocale()))
        frame.initialUpdate();
}

// A key of the window that runs no command of a menu.
void addWindowKey(CMainFrame &frame, const QKeySequence &key, std::function<void()> run)
{
    // The window is the action's parent and deletes it.
    auto *action = new QAction(&frame);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, &frame, std::move(run));
    // Qt heeds an action's shortcut only once the action belongs to a widget, and no menu carries
    // this one.
    frame.addAction(action);
}
} // namespace

void addFrameCommands(CMainFrame &frame)
{
    CMorvaApp &app = frame.app();
    CMorvaDoc &doc = *app.document();
    CommandTable &commands = frame.commands();
    CMorvaView *view = frame.view();
    FrameDialogs &dialogs = frame.dialogs();
    CMainFrame *f = &frame;
    auto design = [] { return viewState().designMode; };
    auto mapping = [] { return !viewState().designMode; };
    auto fileCommands = [f, mapping] { return mapping() && !f->hasKeysymDialog(); };
    auto withKeys = [mapping, &doc] { return mapping() && !doc.keys().empty(); };
    using M = CommandTable::Mark;
    commands.add(cmd::FileNew, "&New...", [f] { f->files().fileNew(); }, fileCommands)->setShortcut(QKeySequence::New);
    commands.add(cmd::FileOpen, "&Open...", [f] { f->files().fileOpen(); }, fileCommands)->setShortcut(QKeySequence::Open);
    commands.add(cmd::FileSave, "&Save", [f, &doc] { if (doc.OnFileSave()) f->files().saved(); f->updateTitle(); },
                 [mapping, &doc] { return mapping() && doc.IsModified(); })->setShortcut(QKeySequence::Save);
    commands.add(cmd::FileSaveAs, "Save &As...", [f, &doc] { if (doc.OnFileSaveAs()) f->files().saved(); f->updateTitle(); },
                 mapping)->setShortcut(QKeySequence::SaveAs);
    frame.sessionCommands().addCommands(commands, mapping, fileCommands);
    commands.add(cmd::ExportComposeFile, "Export &Compose File...",
                 [&app, &doc] { exportComposeFile(doc, app.services(), QDir::homePath().toLocal8Bit().toStdString()); },
                 [mapping, &doc] { return mapping() && !doc.composeSequences().empty(); });
    commands.add(cmd::NewFromWindowsLayout, "New from &Windows Layout...", [f] { newFromWindowsLayout(*f); },
                 fileCommands);
    commands.add(cmd::ExportForWindows, "&Export for Windows...",
                 [&app, &doc] { exportForWindows(doc, app.services(), composeLocale()); }, withKeys);
    commands.add(cmd::ImportPhysicalLayout, "&Import Physical Layout...",
                 [&app, &doc] { importPhysicalLayout(doc, app.services()); }, design);
    commands.add(cmd::ExportPhysicalLayout, "Export &Physical Layout...",
                 [&app, &doc] { exportPhysicalLayout(doc, app.services()); },
                 [design, &doc] { return design() && !doc.outlines().empty(); });
    commands.add(cmd::Print, "&Print...", [f] { printKeyboard(*f); }, withKeys)->setShortcut(QKeySequence::Print);
    commands.add(cmd::ExportPicture, "Export Pic&ture...", [f] { exportPicture(*f); }, withKeys);
    commands.add(cmd::InstallForDesktop, "&Install for the Desktop...", [&dialogs] { dialogs.installForDesktop(); },
                 withKeys);
    commands.add(cmd::UninstallFromDesktop, "&Uninstall from the Desktop...",
                 [&dialogs] { dialogs.uninstallFromDesktop(); }, mapping);
    commands.add(cmd::AppExit, "E&xit", [f] { f->close(); }, {})->setShortcut(QKeySequence::Quit);
    // Undo and Redo in both modes; the keysym dialog shows the key anew.
    commands.add(cmd::EditUndo, "&Undo", [&doc] { doc.undo(); }, [&doc] { return doc.canUndo(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    commands.add(cmd::EditRedo, "&Redo", [&doc] { doc.redo(); }, [&doc] { return doc.canRedo(); })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    commands.add(cmd::KeysymDialog, "&Keysyms of the Selected Key...", [f] { f->openKeysymDialog(); },
                 [view, mapping] { return mapping() && view->selectedItem() != nullptr; })
        ->setShortcut(Qt::CTRL | Qt::Key_K);
    commands.add(cmd::ComposeSequences, "&Compose Sequences...", [&dialogs] { dialogs.composeSequences(); }, withKeys)
        ->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    commands.add(cmd::FindCharacter, "&Find Character...", [&dialogs] { dialogs.findCharacter(); }, withKeys)
        ->setShortcut(QKeySequence::Find);
    commands.add(cmd::DeadKeys, "&Dead Keys...", [&dialogs] { dialogs.deadKeys(); }, withKeys);
    commands.add(cmd::GoToKey, "&Go to Key...", [&dialogs] { dialogs.goToKey(); }, withKeys)->setShortcut(Qt::CTRL | Qt::Key_J);
    // Stepping between caps from the keyboard takes no key to bind: in
    // the keyboard view only, where Ctrl with an arrow selects no cap.
    for (const bool forward : {true, false}) {
        QAction *step = commands.add(forward ? cmd::NextKey : cmd::PreviousKey, forward ? "&Next Key" : "&Previous Key",
                                     [view, forward] { view->selectNextKey(forward); }, withKeys);
        step->setShortcut(forward ? Qt::CTRL | Qt::Key_Right : Qt::CTRL | Qt::Key_Left);
        step->setShortcutContext(Qt::WidgetShortcut);
        view->addAction(step);
    }
    commands.add(cmd::TryKeyboard, "&Try the Keyboard...", [f] { f->tryKeyboard(); }, withKeys);
    commands.add(cmd::Macros, "&Macros...", [&dialogs] { dialogs.macroBindings(); }, withKeys)
        ->setShortcut(Qt::CTRL | Qt::Key_M);
    commands.add(cmd::KeyboardSettings, "Keyboard &Settings...", [&dialogs] { dialogs.keyboardSettings(); }, withKeys)
        ->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
    commands.add(cmd::GridStep, "&Grid...", [&dialogs] { dialogs.gridStep(); }, [f, design] { return design() && !f->isMaximized(); })
        ->setShortcut(Qt::CTRL | Qt::Key_G);
    commands.add(cmd::KeysymEditor, "Keysym &Editor...", [&dialogs] { dialogs.runKeysymEditor(); },
                 [f] { return !f->hasKeysymDialog(); });
    commands.add(cmd::MappingMode, "&Mapping Mode", [f] { f->switchMode(false); }, design, M::Radio, mapping);
    commands.add(cmd::KeysymLegends, "Keysym &Legends", [f, view] { f->showLegends(!view->showsLegends()); }, mapping,
                 M::Check, [view] { return view->showsLegends(); });
    commands.add(cmd::KeyLabelsOnCaps, "Key La&bels on Caps", [f, view] { f->showLabelsOnCaps(!view->labelsOnCaps()); },
                 mapping, M::Check, [view] { return view->labelsOnCaps(); });
    for (int layer = 1; layer <= 4; ++layer) {
        commands.add(cmd::ShowLayer1 + layer - 1, "Layer", [view, layer] { view->setShownLayer(layer); }, mapping, M::Radio,
                     [view, layer] { return view->shownLayer() == layer; });
    }
    auto zoomable = [mapping, &doc] { return mapping() && !doc.keys().empty(); };
    commands.add(cmd::ZoomIn, "Zoom &In", [f, view] { f->setZoom(view->zoomStep(true)); },
                 [zoomable, view] { return zoomable() && view->zoomStep(true) > std::lround(view->scale() * 100); })
        ->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    commands.add(cmd::ZoomOut, "Zoom &Out", [f, view] { f->setZoom(view->zoomStep(false)); },
                 [zoomable, view] { return zoomable() && view->zoomStep(false) < std::lround(view->scale() * 100); })
        ->setShortcut(QKeySequence::ZoomOut);
    commands.add(cmd::ZoomFit, "Fit to &Window", [f] { f->setZoom(CMorvaView::kZoomToFit); },
                 [zoomable, view] { return zoomable() && view->zoom() != CMorvaView::kZoomToFit; })
        ->setShortcut(Qt::CTRL | Qt::Key_0);
    commands.add(cmd::DesignMode, "&Design Mode", [f] { f->switchMode(true); }, mapping, M::Radio, design);
    commands.add(cmd::NewOutline, "&New Outline", [view] { view->newOutlineCommand(); }, design);
    auto outlineCommands = [view] { return view->outlineCommandsEnabled(); };
    commands.add(cmd::DeleteOutline, "&Delete Outline", [view] { view->deleteSelectedOutlineCommand(); }, outlineCommands);
    commands.add(cmd::DuplicateOutline, "&Duplicate Outline", [view] { view->duplicateSelectedOutlineCommand(); },
                 outlineCommands)
        ->setShortcut(Qt::CTRL | Qt::Key_D);
    commands.add(cmd::ArrowMove, "&Arrow Keys Move the Outline", [view] { view->toggleArrowMove(); }, outlineCommands,
                 M::Check, [] { return viewState().arrowMove; });
    commands.add(cmd::HelpIndex, "&Help Topics", [&app] { app.WinHelp(0, CMorvaApp::kHelpIndex); }, {});
    // F1 asks for the topic of the window it is pressed in: the main
    // window's own, or a dialog's (the dialogs answer F1 themselves).
    addWindowKey(frame, Qt::Key_F1, [&app] { app.WinHelp(kDialogHelpBase + kMainFrameResource); });
    commands.add(cmd::AppAbout, "&About Morva...", [&dialogs] { dialogs.about(); }, {});
    // Back into the keyboard view from any control of the window; in the
    // view itself F6 is a key of the keyboard (Ctrl+Tab leaves it).
    commands.add(cmd::KeyboardView, "&Keyboard View", [view] { view->setFocus(Qt::ShortcutFocusReason); }, {})
        ->setShortcut(Qt::Key_F6);
    // F10 opens the menus; in the keyboard view it selects no cap, so the
    // command chosen acts on the key selected before.
    addWindowKey(frame, Qt::Key_F10, [f] { f->openMenus(); });
    addKeyEditCommands(frame);
    explainCommands(frame);
    frame.recentFiles().addCommands([f](const std::string &path) { f->files().openKeyboard(path); }, fileCommands);
    // The shortcuts work wherever the focus is in the window, in either
    // mode's menu or none.
    for (int id : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs, cmd::AppExit, cmd::KeysymDialog,
                   cmd::ComposeSequences, cmd::Macros, cmd::KeyboardSettings, cmd::GridStep, cmd::KeyboardView, cmd::FindCharacter,
                   cmd::EditUndo, cmd::EditRedo, cmd::DuplicateOutline, cmd::ZoomIn, cmd::ZoomOut, cmd::ZoomFit, cmd::GoToKey,
                   cmd::DeadKeys, cmd::Print})
        frame.addAction(commands.action(id));
}

} // namespace morva

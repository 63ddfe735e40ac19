#include "key_edit_commands.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/editors/go_to_key_dialog.h"
#include "view/editors/keysym_dialog.h"
#include "view/frame/command_ids.h"
#include "view/frame/main_frame.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/local_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace morva {

namespace {
// A binding on the clipboard: its binding text, as the keyboard file holds
// it, under a type of its own (other programs see the text as text).
constexpr const char *kBindingType = "application/x-morva-binding";

bool bindingOnClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(kBindingType);
}

QString keyNames(CMorvaView &view, const std::vector<int> &scanCodes)
{
    QStringList names;
    for (int scanCode : scanCodes)
        for (const auto &item : view.items())
            if (item->m_scanCode == scanCode)
                names << view.capNameOf(item.get());
    return names.join(", ");
}

// The keysym dialog shows the selected key as the edit left it.
void reloadKeysymDialog(CMainFrame &frame)
{
    if (CKeysymDlg *dialog = frame.keysymDialog(); dialog && dialog->m_open)
        dialog->LoadKey(frame.view()->keyOfItem(frame.view()->selectedItem()));
}

void copyKey(CMainFrame &frame)
{
    CMorvaView &view = *frame.view();
    const CKeyW *key = view.keyOfItem(view.selectedItem());
    if (!key)
        return;
    auto *data = new QMimeData;
    const QByteArray text = QByteArray::fromStdString(key->m_binding.bindingText());
    data->setData(kBindingType, text);
    data->setText(QString::fromLocal8Bit(text));
    QGuiApplication::clipboard()->setMimeData(data);
    frame.say(sid::StatusKeyCopied, {localBytes(view.capNameOf(view.selectedItem()))});
}

void pasteOntoKey(CMainFrame &frame)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kBindingType))
        return;
    CXsym binding;
    try {
        binding = CXsym(data->data(kBindingType).toStdString());
    } catch (const BindingTextError &) {
        return; // not a binding this program wrote
    }
    CMorvaView &view = *frame.view();
    const std::vector<int> keys = view.selectedScanCodes();
    const std::string names = localBytes(keyNames(view, keys));
    if (frame.app().document()->pasteBinding(keys, binding)) {
        frame.say(sid::StatusKeyPasted, {names});
        reloadKeysymDialog(frame);
    }
}

void swapKeys(CMainFrame &frame)
{
    CMorvaView &view = *frame.view();
    const CItemW *selected = view.selectedItem();
    if (!selected)
        return;
    const int first = selected->m_scanCode;
    CSwapKeysDlg dialog(frame.app(), view, &frame);
    if (frame.execDialog(dialog) != QDialog::Accepted || !dialog.otherKey())
        return;
    const int other = dialog.otherKey();
    // Named as their caps named them before the swap.
    const std::vector<std::string> names{localBytes(keyNames(view, {first})), localBytes(keyNames(view, {other}))};
    if (frame.app().document()->swapBindings(first, other)) {
        frame.say(sid::StatusKeysSwapped, names);
        reloadKeysymDialog(frame);
    }
    view.setFocus(Qt::OtherFocusReason);
}
} // namespace

void addKeyEditCommands(CMainFrame &frame)
{
    CommandTable &commands = frame.commands();
    CMorvaView *view = frame.view();
    CMainFrame *f = &frame;
    auto keySelected = [view] { return !viewState().designMode && view->selectedItem() != nullptr; };
    // Whether a binding is there to paste, kept as the clipboard changes:
    // asking the clipboard at every idle pass would ask the X server.
    auto onClipboard = std::make_shared<bool>(bindingOnClipboard());
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &frame,
                     [onClipboard] { *onClipboard = bindingOnClipboard(); });
    // Ctrl+C and Ctrl+V are the keyboard view's: in a text field they copy
    // and paste text.
    QAction *copy = commands.add(cmd::CopyKey, "&Copy Key", [f] { copyKey(*f); }, keySelected);
    copy->setShortcut(QKeySequence::Copy);
    QAction *paste = commands.add(cmd::PasteOntoKey, "&Paste onto Key", [f] { pasteOntoKey(*f); },
                                  [keySelected, onClipboard] { return keySelected() && *onClipboard; });
    paste->setShortcut(QKeySequence::Paste);
    for (QAction *action : {copy, paste}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        view->addAction(action);
    }
    commands.add(cmd::SwapKeys, "S&wap Keys...", [f] { swapKeys(*f); },
                 [keySelected, view] { return keySelected() && view->items().size() > 1; });
    auto why = [f](int id) { return local(f->app().text(id)); };
    commands.explain(cmd::CopyKey, [why] {
        return why(viewState().designMode ? sid::OffInDesignMode : sid::OffNoKeySelected);
    });
    commands.explain(cmd::SwapKeys, [why] {
        return why(viewState().designMode ? sid::OffInDesignMode : sid::OffNoKeySelected);
    });
    commands.explain(cmd::PasteOntoKey, [why, view, onClipboard] {
        return why(viewState().designMode ? sid::OffInDesignMode
                   : !view->selectedItem() ? sid::OffNoKeySelected
                                           : sid::OffNothingCopied);
    });
}

} // namespace morva

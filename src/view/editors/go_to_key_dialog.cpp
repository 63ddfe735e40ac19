/*
 * Holds two dialogs that let the user choose keys in a KeyPicker, laid out above the button box by
 * a shared helper. Go to Key applies the choice itself, in accept; Swap Keys changes nothing and
 * leaves its caller to ask otherKey for the result.
 */
#include "go_to_key_dialog.h"

#include "app/morva_app.h"
#include "platform/string_ids.h"
#include "view/editors/key_picker.h"
#include "picture/key_cap_content.h"
#include "view/keyboard/morva_view.h"
#include "view/keyboard/view_state.h"
#include "view/widgets/dialog_ids.h"
#include "view/widgets/local_text.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

namespace {
// A key dialog's body: the picker above the buttons, Find with the focus.
KeyPicker *layOutPicker(HelpedDialog &dialog, KeyPicker *picker, QWidget *buttons)
{
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(picker, 1);
    layout->addWidget(buttons);
    dialog.resize(520, 420);
    // OK is disabled while the Find text matches no row. The signal is sent only when the text
    // changes, so OK keeps its initial state until then.
    QObject::connect(picker, &KeyPicker::matchesChanged, dialog.okButton(), &QPushButton::setEnabled);
    picker->findField()->setFocus(Qt::OtherFocusReason);
    return picker;
}
} // namespace

CGoToKeyDlg::CGoToKeyDlg(CMorvaApp &app, CMorvaView &view, QWidget *parent)
    : HelpedDialog(app, did::GoToKey, parent), m_view(view)
{
    setObjectName("goToKeyDialog");
    const StringTable *strings = app.services().strings;
    setWindowTitle(bundleText(strings, sid::GoToKeyTitle));
    m_picker = layOutPicker(*this, new KeyPicker(app, view, bundleText(strings, sid::GoToKeyList), true, -1, this), m_buttons);
}

void CGoToKeyDlg::accept()
{
    const std::vector<int> keys = m_picker->chosenKeys();
    // With nothing chosen the dialog stays open and the selection is untouched.
    if (keys.empty())
        return;
    // The first key starts the selection and the rest are added to it: {30, 16, 17} selects 30,
    // then adds 16 and 17. chosenKeys puts the current row first.
    m_view.selectKey(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        m_view.addToSelection(keys[i], true);
    HelpedDialog::accept();
}

CSwapKeysDlg::CSwapKeysDlg(CMorvaApp &app, CMorvaView &view, QWidget *parent)
    : HelpedDialog(app, did::SwapKeys, parent)
{
    setObjectName("swapKeysDialog");
    const StringTable *strings = app.services().strings;
    setWindowTitle(bundleText(strings, sid::SwapKeysTitle));
    const std::vector<int> selected = view.selectedScanCodes();
    // The selected key is left out of the list, so it cannot be swapped with itself; -1 leaves out
    // none.
    const int first = selected.empty() ? -1 : selected.front();
    const CKeyW *key = view.keyOfItem(view.selectedItem());
    const QString name = key ? capName(*key, viewState().labelsOnCaps, view.capWords()) : QString();
    m_picker = layOutPicker(*this, new KeyPicker(app, view, bundleText(strings, sid::SwapKeysLabel, {name}), false, first, this),
                            m_buttons);
    // Replaces the row the picker started on. With 16 and 17 selected, 16 is left out and 17
    // becomes current.
    if (selected.size() > 1)
        m_picker->choose(selected[1]);
}

int CSwapKeysDlg::otherKey() const
{
    const std::vector<int> keys = m_picker->chosenKeys();
    return keys.empty() ? 0 : keys.front();
}

} // namespace morva

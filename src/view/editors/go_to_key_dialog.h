#pragma once
// CGoToKeyDlg: Keyboard > Go to Key. The keys of the keyboard to choose from
// (KeyPicker); OK selects the chosen keys on the picture without their
// presses: a key the user's own keyboard lacks (the ISO key on an ANSI
// keyboard, the keypad on a laptop) is reached so, and several chosen
// keys are selected together, for a paste onto all of them.
#include "view/widgets/help_dialog.h"

namespace morva {

class CMorvaView;
class KeyPicker;

class CGoToKeyDlg : public HelpedDialog {
    Q_OBJECT
public:
    CGoToKeyDlg(CMorvaApp &app, CMorvaView &view, QWidget *parent = nullptr);

    KeyPicker *picker() const { return m_picker; }
    void accept() override;

private:
    CMorvaView &m_view;
    KeyPicker *m_picker;
};

// CSwapKeysDlg: Edit > Swap Keys. The key whose binding the selected key's
// changes places with; the second key selected where there is one.
class CSwapKeysDlg : public HelpedDialog {
    Q_OBJECT
public:
    CSwapKeysDlg(CMorvaApp &app, CMorvaView &view, QWidget *parent = nullptr);

    KeyPicker *picker() const { return m_picker; }
    // The scan code of the key chosen, 0 for none.
    int otherKey() const;

private:
    KeyPicker *m_picker;
};

} // namespace morva

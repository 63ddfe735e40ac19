#pragma once
// CKeysymDlg: the modeless dialog that edits the binding of the selected
// key. Whichever key is selected is loaded into it; Apply and OK store the
// dialog's binding into the selected key through the host, which updates
// the views and marks the document modified; Cancel drops what was not
// applied. It deletes itself when it closes.
#include "app/help_request.h"
#include "binding/xsym.h"

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace morva {

class CBindingEditor;
class CKeyW;
class CMorvaApp;

class CKeysymDlg : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks of the window that opened it.
    struct Host {
        // Stores a binding into the selected key; false when no key is
        // selected (the keyboard view's store-binding message).
        std::function<bool(const CXsym &)> storeIntoSelectedKey;
        // Makes the keyboard view the active view again.
        std::function<void()> activateKeyboardView;
        std::function<void()> markModified;
    };
    // The topic of the command that opens the dialog (Keysyms of the
    // Selected Key, command 0x800A).
    static constexpr uint32_t kHelpContext = kCommandHelpBase + 0x800A;

    CKeysymDlg(CMorvaApp &app, Host host, QWidget *parent = nullptr);

    // Loads a key; without one the dialog shows an empty binding and
    // changes no key.
    void LoadKey(const CKeyW *key);
    // False when a column field holds an entry that was refused.
    bool apply();

    bool m_open = true;
    CBindingEditor *editor() const { return m_editor; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *helpButton() const { return m_help; }
    QLabel *keyLabel() const { return m_keyLabel; }

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    CMorvaApp &m_app;
    Host m_host;
    CBindingEditor *m_editor;
    QLabel *m_keyLabel;
    QDialogButtonBox *m_buttons;
    QPushButton *m_apply, *m_help;
};

} // namespace morva

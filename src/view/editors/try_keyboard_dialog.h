#pragma once
// CTryKeyboardDlg: Keyboard > Try the Keyboard. A text field in which every
// key pressed types what the keyboard being edited types (KeyboardTrial),
// with the modifiers and group in effect shown below it. It stays open
// beside the editor and follows the keyboard's edits.
#include "view/widgets/help_dialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morva {

class CMorvaDoc;
class KeyboardTrial;

class CTryKeyboardDlg : public HelpedDialog {
    Q_OBJECT
public:
    CTryKeyboardDlg(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent = nullptr);
    ~CTryKeyboardDlg() override;

    // Compiles the keyboard again if it changed.
    void follow();
    QLineEdit *field() const { return m_field; }
    QLabel *modifiers() const { return m_modifiers; }
    QLabel *group() const { return m_group; }
    QLabel *status() const { return m_status; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString text(int id, const QStringList &inserts = {}) const;
    bool typeKey(QKeyEvent &event);
    void showState(bool composing);
    CMorvaDoc &m_doc;
    std::unique_ptr<KeyboardTrial> m_trial;
    bool m_compiled = false;
    QLineEdit *m_field;
    QLabel *m_modifiers;
    QLabel *m_group;
    QLabel *m_status;
};

} // namespace morva

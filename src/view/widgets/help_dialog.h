#pragma once
// HelpedDialog: a modal dialog with OK, Cancel and a Help button; Help and F1
// ask for the dialog's own help context (0x20000 + its template number).
#include <QDialog>

class QDialogButtonBox;
class QPushButton;

namespace morva {

class CMorvaApp;

class HelpedDialog : public QDialog {
    Q_OBJECT
public:
    HelpedDialog(CMorvaApp &app, int templateId, QWidget *parent);
    QPushButton *okButton() const;
    QPushButton *helpButton() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QDialogButtonBox *m_buttons;
    CMorvaApp &m_app;
};

} // namespace morva

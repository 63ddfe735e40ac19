#pragma once
// CGoToKeyDlg: Keyboard > Go to Key. Every key of the keyboard, one a row,
// by what its cap shows, what its columns type and the desktop's name for
// it; typing in Find keeps the rows that match (a character, a keysym
// name, a key name, a scan code). OK selects the chosen keys on the picture
// without their presses: a key the user's own keyboard lacks (the ISO key
// on an ANSI keyboard, the keypad on a laptop) is reached so.
#include "view/widgets/help_dialog.h"

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace morva {

class CMorvaDoc;
class CMorvaView;

class CGoToKeyDlg : public HelpedDialog {
    Q_OBJECT
public:
    CGoToKeyDlg(CMorvaApp &app, CMorvaDoc &doc, CMorvaView &view, QWidget *parent = nullptr);

    QLineEdit *findField() const { return m_find; }
    QListWidget *list() const { return m_list; }
    QLabel *status() const { return m_status; }
    // The scan codes of the chosen rows, the current one first.
    std::vector<int> chosenKeys() const;
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter();
    CMorvaView &m_view;
    QLineEdit *m_find;
    QListWidget *m_list;
    QLabel *m_status;
};

} // namespace morva

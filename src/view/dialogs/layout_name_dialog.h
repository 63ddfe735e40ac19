#pragma once
// The layout name dialog of the save: lists the keyboard files of the
// keyboard directory with the layout each uses, and takes a new name of at
// most 8 letters and digits that none of them uses.
#include "platform/services.h"
#include "view/dialogs/layout_dialogs.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <vector>

class QLabel;

namespace morva {

// Lets through letters, digits and backspace only.
// 1 to 8 ASCII letters and digits: the only names the dialog accepts.
bool isValidLayoutName(const std::string &name);

class CLayoutNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CLayoutNameEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Draws every row greyed, the selection as a focus frame only.
class CGrayListBox : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class CLdirDlg : public HelpedDialog {
    Q_OBJECT
public:
    // The layouts in use are those of the keyboards of keyboardDirectory
    // (the document's; the application's keyboard directory when empty).
    CLdirDlg(CMorvaApp &app, QWidget *parent = nullptr, const std::string &keyboardDirectory = std::string());
    ~CLdirDlg() override;
    void accept() override;

    QLineEdit *nameEdit() const { return m_edit; }
    QListWidget *keyboardList() const { return m_list; }
    QString messageText() const;

    std::vector<std::string> m_usedNames;
    std::string m_newName;

private:
    CLayoutNameEdit *m_edit;
    QListWidget *m_list;
    QLabel *m_message;
};

// The save flow's question for a new layout name, on this dialog.
class DialogLayoutNameChooser : public LayoutNameChooser {
public:
    explicit DialogLayoutNameChooser(CMorvaApp &app) : m_app(app) {}
    bool chooseLayoutName(const std::string &keyboardDirectory, std::string &name) override;

private:
    CMorvaApp &m_app;
};

} // namespace morva

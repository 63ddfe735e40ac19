#pragma once
// CMacroDialog: the keyboard's macro bindings in a sortable three-column
// list (macro, modifier, key). Add and Modify run the macro binding dialog,
// Delete asks first; rows are tied to bindings by their texts, so a sorted
// list never acts on the wrong binding. Every change goes into the document
// at once.
#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidgetItem;

namespace morva {

class CListCtrlEx;
class CMorvaApp;
class CMorvaDoc;
class CRecordKey;

class CMacroDialog : public QDialog {
    Q_OBJECT
public:
    CMacroDialog(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent = nullptr);

    // How the binding dialog runs; tests answer it without a modal loop.
    std::function<int(CRecordKey &)> runBindingDialog;

    void add();
    void modify();
    void remove();
    // The index of the binding a row stands for, -1 for none.
    int bindingOfRow(const QTreeWidgetItem *row) const;

    CListCtrlEx *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *modifyButton() const { return m_modify; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *helpButton() const { return m_help; }

private:
    void fillRow(QTreeWidgetItem *row, size_t binding);
    void selectionChanged();
    void setUpBindingDialog(CRecordKey &dialog);

    CMorvaApp &m_app;
    CMorvaDoc &m_doc;
    CListCtrlEx *m_list;
    QPushButton *m_add, *m_modify, *m_delete, *m_help;
};

} // namespace morva

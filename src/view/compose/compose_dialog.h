#pragma once
// CCompDlg: the list of the keyboard's compose sequences, a row each: the
// trigger, the characters it produces and its keysyms, in the interface's
// words; Add and Modify run the compose
// wizard, Delete asks first. Every change goes into the document at once.
#include <QDialog>

#include <functional>

class QTreeWidget;
class QPushButton;

namespace morva {

class CMorvaApp;
class CMorvaDoc;
class CPropSh;

class CCompDlg : public QDialog {
    Q_OBJECT
public:
    CCompDlg(CMorvaApp &app, CMorvaDoc &doc, QWidget *parent = nullptr);

    // How the wizard runs; tests answer it without a modal loop. Accepted
    // means Finish.
    std::function<int(CPropSh &)> runWizard;

    void add();
    void modify();
    void remove();

    QTreeWidget *list() const { return m_list; }
    // The selected sequence's row; -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);
    QPushButton *addButton() const { return m_add; }
    QPushButton *modifyButton() const { return m_modify; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *helpButton() const { return m_help; }

private:
    void fillList(bool refill);
    void selectionChanged();
    std::string sequenceCharacters(size_t index) const;
    QString sequenceKeysyms(size_t index) const;

    CMorvaApp &m_app;
    CMorvaDoc &m_doc;
    QTreeWidget *m_list;
    QPushButton *m_add, *m_modify, *m_delete, *m_help;
};

} // namespace morva

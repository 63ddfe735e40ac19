#pragma once
// CMacroChooser: our macro chooser, behind the chooser record. It lists the
// macros of the macro store (macros.ini) with their texts, filters them by
// name or text, and makes, edits and deletes macros; every change is
// written to the store at once. Choosing a macro sets the record's name and
// its result to 1; cancelling leaves the result 0.
#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace morva {

class CMorvaApp;
class MacroChooserRecord;
class MacroStore;

// Asks for a macro's name and text.
class CMacroEditDlg : public QDialog {
    Q_OBJECT
public:
    CMacroEditDlg(CMorvaApp &app, QWidget *parent = nullptr);
    QLineEdit *nameField() const { return m_name; }
    QPlainTextEdit *textField() const { return m_text; }

private:
    QLineEdit *m_name;
    QPlainTextEdit *m_text;
};

class CMacroChooser : public QDialog {
    Q_OBJECT
public:
    CMacroChooser(CMorvaApp &app, MacroStore &store, MacroChooserRecord &record, QWidget *parent = nullptr);

    // How the edit dialog runs; tests fill it in without a modal loop.
    std::function<int(CMacroEditDlg &)> runEditor;

    void newMacro();
    void editMacro();
    void deleteMacro();
    void accept() override;
    // Whether a name can be given to a macro (the one being edited keeps its own).
    bool nameIsUsable(const std::string &name, const std::string &editing) const;

    QLineEdit *filterField() const { return m_filter; }
    QListWidget *macroList() const { return m_list; }
    QPlainTextEdit *preview() const { return m_preview; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    void refill(const std::string &select);
    // Says that the macro store could not be written, and why.
    void reportStoreNotWritten();
    void selectionChanged();
    std::string selectedName() const;
    bool runEditFor(const std::string &oldName, std::string &name, std::string &text);

    CMorvaApp &m_app;
    MacroStore &m_store;
    MacroChooserRecord &m_record;
    QLineEdit *m_filter;
    QListWidget *m_list;
    QPlainTextEdit *m_preview;
    QPushButton *m_new, *m_edit, *m_delete, *m_ok;
};

} // namespace morva

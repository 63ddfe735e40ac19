#pragma once
// File › Install for the Desktop and Uninstall from the Desktop. Install
// asks for the layout's name and description, prefilled from the keyboard,
// and says what of the keyboard the desktop would not get (compose
// sequences); a name that cannot be installed (empty, invalid, taken) is
// refused in the dialog before anything is written. Uninstall lists every
// layout Morva installed in the folder, with its description, to remove one.
#include "keymap/xkb_install.h"
#include "view/widgets/help_dialog.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace morva {

class CMorvaDoc;

class CInstallDialog : public HelpedDialog {
    Q_OBJECT
public:
    CInstallDialog(CMorvaApp &app, const CMorvaDoc &doc, const std::string &folder, QWidget *parent = nullptr);

    // Installs the layout: called on OK with the name and description.
    std::function<XkbInstallOutcome(const std::string &name, const std::string &description)> install;

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *descriptionField() const { return m_description; }
    // What the desktop would not get; empty when nothing.
    QLabel *warnings() const { return m_warnings; }

    void accept() override;

    std::string m_chosenName;
    XkbInstallOutcome m_outcome;

private:
    // A refusal said in a message; the field it concerns takes the focus.
    void refuse(int id, const std::vector<std::string> &inserts, QLineEdit *field);

    QLineEdit *m_name, *m_description;
    QLabel *m_warnings;
};

class CUninstallDialog : public HelpedDialog {
    Q_OBJECT
public:
    // preselected: the name of the layout chosen to start with.
    CUninstallDialog(CMorvaApp &app, const std::vector<InstalledXkbLayout> &layouts, const std::string &folder,
                     const std::string &preselected, QWidget *parent = nullptr);

    QTreeWidget *layoutList() const { return m_list; }

    std::string m_chosen;

private:
    // The row OK takes: the selected one, else the current one.
    QTreeWidgetItem *chosenRow() const;

    QTreeWidget *m_list;
};

} // namespace morva

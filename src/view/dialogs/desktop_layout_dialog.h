#pragma once
// "New from Desktop Layout": every layout and variant the desktop offers
// (from libxkbregistry), with its description in the interface's language
// (xkeyboard-config's translations), names and languages, and a search
// field that keeps the rows containing every word typed, in either language.
// The layout the desktop uses is chosen to start with.
#include "keymap/desktop_layouts.h"
#include "keymap/xkb_import.h"
#include "platform/gettext_catalog.h"
#include "view/widgets/help_dialog.h"

#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace morva {

class CDesktopLayoutDialog : public HelpedDialog {
    Q_OBJECT
public:
    // descriptions: the translations of xkeyboard-config's descriptions into
    // the interface's language; empty for English.
    CDesktopLayoutDialog(CMorvaApp &app, std::vector<DesktopLayout> layouts,
                         const GettextCatalog &descriptions = GettextCatalog(), QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QTreeWidget *layoutList() const { return m_list; }
    // Selects the row whose description is exactly this; false when none is shown.
    bool selectDescription(const QString &description);

    XkbLayoutChoice m_chosen;
    // The chosen layout's description, as the list shows it.
    QString m_chosenDescription;

private:
    void filter(const QString &text);
    // The line OK takes: the selected one, else the current one, if shown.
    QTreeWidgetItem *chosenRow() const;

    std::vector<DesktopLayout> m_layouts;
    QLineEdit *m_search;
    QTreeWidget *m_list;
};

} // namespace morva

/*
 * Sets up a two-page wizard and compares the trigger on its first page with a list of sequences
 * that it borrows, so the list must outlive the wizard. Help asked for by button, F1 or Alt+H goes
 * through one context lookup that follows the current page.
 */
#include "compose_wizard.h"

#include "app/help_request.h"
#include "app/morva_app.h"
#include "compose/compose_list.h"
#include "view/editors/keysym_page.h"
#include "platform/string_ids.h"
#include "view/editors/modifier_page.h"
#include "view/widgets/dialog_ids.h"

#include <QKeyEvent>

namespace morva {

CPropSh::CPropSh(CMorvaApp &app, const ComposeList &sequences, const QString &caption, QWidget *parent)
    : QWizard(parent), m_app(app), m_sequences(sequences)
{
    setObjectName("composeWizard");
    setWindowTitle(caption);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton);
    setButtonText(QWizard::HelpButton, QString::fromLocal8Bit(app.text(sid::WizardHelpButton)));
    setOption(QWizard::NoBackButtonOnStartPage);
    m_modifierPage = new CBuildPp(app, this);
    m_keysymPage = new CXsymPp(app, this);
    addPage(m_modifierPage);
    addPage(m_keysymPage);
    connect(this, &QWizard::helpRequested, this, [this] { m_app.WinHelp(helpContext()); });
}

bool CPropSh::IsTriggerUsed() const
{
    const std::string trigger = m_modifierPage->keyText();
    for (size_t i = 0; i < m_sequences.size(); ++i) {
        // An edited sequence may keep its own trigger: with m_isNew false and m_editIndex 2, entry
        // 2 is skipped and only an equal trigger elsewhere counts.
        if (!m_isNew && static_cast<int>(i) == m_editIndex)
            continue;
        if (m_sequences[i].keyText == trigger)
            return true;
    }
    return false;
}

uint32_t CPropSh::helpContext() const
{
    // Without a current page the topic is the modifier page's.
    int page = currentPage() == m_keysymPage ? did::KeysymPage : did::ModifierPage;
    return kDialogHelpBase + static_cast<uint32_t>(page);
}

void CPropSh::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_H && event->modifiers() == Qt::AltModifier) || event->key() == Qt::Key_F1) {
        m_app.WinHelp(helpContext());
        return;
    }
    QWizard::keyPressEvent(event);
}

} // namespace morva

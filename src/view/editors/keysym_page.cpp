#include "keysym_page.h"

#include "app/keysym_table.h"
#include "app/morva_app.h"
#include "platform/message_service.h"
#include "platform/string_ids.h"
#include "view/editors/binding_editor.h"

#include <QVBoxLayout>

namespace morva {

CXsymPp::CXsymPp(CMorvaApp &app, QWidget *parent) : QWizardPage(parent), m_app(app)
{
    setObjectName("keysymPage");
    setTitle(QString::fromLocal8Bit(app.text(sid::KeysymPageTitle)));
    m_editor = new CBindingEditor(app, CBindingEditor::Form::keysymPage(), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    setFinalPage(true);
}

void CXsymPp::initializePage()
{
    // The binding is loaded once per wizard; coming back after Back keeps
    // the controls as the user left them.
    if (m_loaded)
        return;
    m_loaded = true;
    m_editor->selectDefaultCharset();
    m_editor->loadBinding(m_binding);
}

void CXsymPp::cleanupPage()
{
    m_editor->acceptEntries();
    m_binding = m_editor->binding();
}

bool CXsymPp::validatePage()
{
    if (!m_editor->acceptEntries())
        return false;
    // A sequence that produces nothing would only take its trigger.
    const CXsym binding = m_editor->binding();
    for (const std::string &value : binding.m_valueText) {
        if (keysymValue(value) != 0)
            return true;
    }
    m_app.services().messages->show(messageById(sid::ComposeProducesNothing, MessageIcon::Error));
    return false;
}

void CXsymPp::CommitBinding()
{
    m_editor->acceptEntries();
    m_binding = m_editor->binding();
    m_bindingText = m_binding.bindingText();
}

} // namespace morva

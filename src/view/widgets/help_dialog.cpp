/*
 * Creates the button row and leads both F1 and the Help button to one handler, which asks the
 * application for the dialog's help context.
 */
#include "help_dialog.h"

#include "app/help_request.h"
#include "app/morva_app.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace morva {

HelpedDialog::HelpedDialog(CMorvaApp &app, int templateId, QWidget *parent) : QDialog(parent), m_app(app)
{
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // templateId is captured by value, as the parameter is gone when the button is clicked.
    // Template 149 (0x95) asks for 0x20095.
    connect(m_buttons, &QDialogButtonBox::helpRequested, this,
            [this, templateId] { m_app.WinHelp(kDialogHelpBase + static_cast<uint32_t>(templateId)); });
}

void HelpedDialog::keyPressEvent(QKeyEvent *event)
{
    // Other keys must still reach QDialog, which handles Enter and Escape.
    if (event->key() == Qt::Key_F1) {
        m_buttons->button(QDialogButtonBox::Help)->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton *HelpedDialog::okButton() const { return m_buttons->button(QDialogButtonBox::Ok); }

QPushButton *HelpedDialog::helpButton() const { return m_buttons->button(QDialogButtonBox::Help); }

} // namespace morva

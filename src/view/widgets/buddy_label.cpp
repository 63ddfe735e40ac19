/*
 * Makes the label a sibling of its control and names the control by the text without mnemonic or
 * colons.
 */
#include "buddy_label.h"

#include "view/widgets/mnemonic_text.h"

#include <QLabel>

namespace morva {

QLabel *buddyLabel(const QString &text, QWidget *control)
{
    auto *label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    control->setAccessibleName(withoutMnemonic(text).remove(':').trimmed());
    return label;
}

} // namespace morva

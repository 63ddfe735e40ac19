/*
 * Builds the widgets, nests the layouts and returns the buttons. The dialog becomes the parent of
 * the widgets, the list included, so the returned pointers last as long as the dialog keeps its
 * children. Close is connected here; the caller connects the others.
 */
#include "list_dialog_layout.h"
#include "view/widgets/mnemonic_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

ListDialogButtons layOutListDialog(QDialog &dialog, QWidget *list, const QString &labelText, const QString &add,
                                   const QString &modify, const QString &remove)
{
    auto *label = new QLabel(labelText, &dialog);
    label->setBuddy(list);
    // "&Macros:" becomes "Macros": first the mnemonic goes, then the colon, then blanks at the
    // ends.
    list->setAccessibleName(withoutMnemonic(labelText).remove(':').trimmed());
    ListDialogButtons b{};
    b.add = new QPushButton(add, &dialog);
    b.modify = new QPushButton(modify, &dialog);
    b.remove = new QPushButton(remove, &dialog);
    b.add->setObjectName("addButton");
    b.modify->setObjectName("modifyButton");
    b.remove->setObjectName("deleteButton");
    auto *side = new QVBoxLayout;
    for (QPushButton *button : {b.add, b.modify, b.remove}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed in
        // the list could set off one of these.
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    side->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, &dialog);
    b.close = buttons->button(QDialogButtonBox::Close);
    b.help = buttons->button(QDialogButtonBox::Help);
    // Close has the reject role, so clicking it emits rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addLayout(side);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    return b;
}

} // namespace morva

#pragma once
// The layout the list dialogs share (compose sequences, macro bindings): a
// labelled list with Add, Modify and Delete beside it, and Close and Help
// below. The buttons are made here and handed back for the dialog to connect.
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

namespace morva {

struct ListDialogButtons {
    QPushButton *add, *modify, *remove, *close, *help;
};

// label is the list's label text, with its mnemonic; the list takes its
// accessible name from it.
ListDialogButtons layOutListDialog(QDialog &dialog, QWidget *list, const QString &label, const QString &add,
                                   const QString &modify, const QString &remove);

} // namespace morva

/*
 * Asks for a file name with Qt's own dialog, set up afresh from each request. Texts and paths
 * cross between the local 8-bit encoding and QString in both directions.
 */
#include "qt_file_prompt.h"

#include <QApplication>
#include <QFileDialog>

namespace morva {

bool QtFilePrompt::prompt(const FilePromptRequest &request, std::string &chosen)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromLocal8Bit(request.title),
                       QString::fromLocal8Bit(request.initialDirectory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog matches name filters without regard to case, so "*.kbf"
    // also finds "US.KBF".
    dialog.setNameFilter(QString::fromLocal8Bit(request.filterDescription).section('(', 0, 0).trimmed() + " ("
                         + QString::fromLocal8Bit(request.namePattern) + ")");
    // Added by the dialog when the typed name has no suffix.
    dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExtension).toLower());
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // An existing file is demanded only when opening with PromptFileMustExist; a save accepts a
    // new name whatever the flag says.
    dialog.setFileMode(request.open && (request.flags & PromptFileMustExist) ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & PromptOverwrite));
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromLocal8Bit(request.initialName));
    // On cancel, chosen keeps the caller's value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosen = dialog.selectedFiles().first().toLocal8Bit().toStdString();
    return true;
}

} // namespace morva

/*
 * Turns a file request into a modal Qt dialog and hands back the path picked. A request with a
 * list of types gets one filter per type and an extension that follows the selected filter; one
 * without gets a single filter and a fixed extension. Texts come in and the path goes out in the
 * locale's 8-bit encoding. The caller's string is written only when a file was accepted.
 */
#include "qt_file_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace morva {

bool QtFilePrompt::prompt(const FilePromptRequest &request, std::string &chosen)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromLocal8Bit(request.title),
                       QString::fromLocal8Bit(request.initialDirectory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog matches name filters without regard to case, so "*.kbf"
    // also finds "US.KBF".
    auto filter = [](const std::string &description, const std::string &pattern) {
        // Cuts the description at its first parenthesis so the pattern does not appear twice:
        // "Keyboards (*.kbf)" with "*.kbf" becomes "Keyboards", then "Keyboards (*.kbf)". Qt reads
        // the pattern from the parentheses.
        return QString::fromLocal8Bit(description).section('(', 0, 0).trimmed() + " (" + QString::fromLocal8Bit(pattern) + ")";
    };
    QStringList filters;
    for (const FilePromptType &type : request.types)
        filters << filter(type.description, type.namePattern);
    if (filters.isEmpty()) {
        dialog.setNameFilter(filter(request.filterDescription, request.namePattern));
        dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExtension).toLower());
    } else {
        dialog.setNameFilters(filters);
        // The type chosen names the extension of a name typed without one.
        auto suffixOf = [&request, filters](const QString &chosen) {
            // Filters were added in the order of request.types, so an index in one serves for the
            // other. An unknown filter gives -1, which is raised to 0, the first type.
            const qsizetype i = filters.indexOf(chosen);
            return QString::fromLocal8Bit(request.types[static_cast<size_t>(std::max<qsizetype>(i, 0))].extension);
        };
        // A chosenType beyond the list falls back to the first filter.
        const QString first = filters.value(static_cast<qsizetype>(request.chosenType), filters.first());
        dialog.selectNameFilter(first);
        // Set by hand for the first filter, because the signal that keeps the suffix up to date is
        // connected only afterwards.
        dialog.setDefaultSuffix(suffixOf(first));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString &chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
    }
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && (request.flags & PromptFileMustExist) ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & PromptOverwrite));
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromLocal8Bit(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString path = dialog.selectedFiles().first();
    if (!request.types.empty()) {
        // A name with another extension than those offered ("keyboard.jpg")
        // gets the one of the type chosen.
        const QString suffix = QFileInfo(path).suffix().toLower();
        const bool offered = std::any_of(request.types.begin(), request.types.end(), [&suffix](const FilePromptType &t) {
            return suffix == QString::fromLocal8Bit(t.extension).toLower();
        });
        // Compared in lower case, so "US.KBF" passes for "kbf". With only "kbf" offered,
        // "keyboard.jpg" becomes "keyboard.jpg.kbf": the extension is added, not exchanged.
        if (!offered)
            path += "." + dialog.defaultSuffix();
    }
    chosen = path.toLocal8Bit().toStdString();
    return true;
}

} // namespace morva

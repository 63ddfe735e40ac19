/*
 * Draws the open keyboard as a picture and takes it to paper or to a file. Printing and exporting
 * both get their picture from documentPicture, which gathers the keyboard, the cap wording and the
 * file line from the document and the frame. Printing hands a painting callback to a preview
 * dialog; exporting asks for a path, then for options, renders to memory and writes the bytes
 * last. The folder and type of a written export are kept in the settings, where the next export's
 * file prompt starts from them.
 */
#include "picture_commands.h"

#include "app/morva_app.h"
#include "keymap/compose_export.h"
#include "keymap/exchange_file.h"
#include "picture/keyboard_picture.h"
#include "picture/picture_files.h"
#include "platform/string_ids.h"
#include "view/dialogs/export_picture_dialog.h"
#include "view/dialogs/print_preview_dialog.h"
#include "view/frame/main_frame.h"
#include "view/keyboard/morva_view.h"
#include "view/widgets/local_text.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace morva {

namespace {
// Where and as what the last picture was exported, in Morva's settings.
constexpr char kExportFolderSetting[] = "Picture/Folder";
// A file suffix in lower case, such as "svg", compared exactly with the extensions of the prompt's
// types.
constexpr char kExportTypeSetting[] = "Picture/Type";
} // namespace

// The application must have a document, since it is dereferenced unchecked.
std::unique_ptr<KeyboardPicture> documentPicture(CMainFrame &frame, bool cheatSheet)
{
    CMorvaApp &app = frame.app();
    const CMorvaDoc &doc = *app.document();
    const StringTable *strings = app.services().strings;
    const QFileInfo file(local(doc.GetPathName()));
    QString name = file.fileName().isEmpty() ? local(app.text(sid::Untitled)) : file.fileName();
    QDate date = QDate::currentDate();
    // A modified document no longer matches its file, so its name gets the unsaved wording and the
    // date stays today's. An unmodified one carries the day its file was last written, or today's
    // if no such file exists.
    if (doc.IsModified())
        name = bundleText(strings, sid::PictureUnsaved, {name});
    else if (file.exists())
        date = file.lastModified().date();
    PictureWords words;
    words.strings = strings;
    words.capWords = frame.view()->capWords();
    words.fileLine = pictureFileLine(strings, name, date);
    PictureOptions options;
    options.cheatSheet = cheatSheet;
    options.locale = composeLocale();
    return std::make_unique<KeyboardPicture>(doc.keyboard(), words, options);
}

void printKeyboard(CMainFrame &frame)
{
    const std::unique_ptr<KeyboardPicture> picture = documentPicture(frame, true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(picture->name());
    printer.setCreator(QStringLiteral("Morva"));
    // The margins of an exported PDF; Qt's own are a few millimetres.
    printer.setPageMargins(QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres, kPageMarginMillimetres,
                                     kPageMarginMillimetres),
                           QPageLayout::Millimeter);
    // The callback holds the picture by reference, so the picture has to be declared before the
    // preview and outlive it. The page ranges are read from the device at each painting, not fixed
    // here.
    CPrintPreviewDlg preview(frame.app(), printer, [&picture](QPrinter &device) {
        QPainter painter;
        if (painter.begin(&device))
            picture->paintPages(painter, device, device.pageRanges());
    }, &frame);
    // Dialogs run through the preview take the same route as the preview itself, so replacing the
    // frame's execDialog answers both.
    preview.runDialog = [&frame](QDialog &d) { return frame.execDialog(d); };
    frame.execDialog(preview);
}

void exportPicture(CMainFrame &frame)
{
    CMorvaApp &app = frame.app();
    const Services &services = app.services();
    const CMorvaDoc &doc = *app.document();
    FilePromptRequest request;
    request.title = app.text(sid::ExportPictureTitle);
    request.open = false;
    request.flags = PromptPathMustExist | PromptHideReadOnly | PromptOverwrite;
    request.types = {{app.text(sid::PictureFilterPdf), "*.pdf", "pdf"},
                     {app.text(sid::PictureFilterSvg), "*.svg", "svg"},
                     {app.text(sid::PictureFilterPng), "*.png", "png"}};
    // The folder and type of the last export, where that folder still is;
    // else the keyboard's folder and a PDF.
    SettingsStore &settings = *services.settings;
    const QFileInfo keyboard(local(doc.GetPathName()));
    const QString lastFolder = local(settings.value(kExportFolderSetting).value_or(std::string()));
    // A keyboard without a file has no folder to offer, so the home directory stands in.
    const QString folder = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder
                           : keyboard.fileName().isEmpty()                       ? QDir::homePath()
                                                                                 : keyboard.absolutePath();
    // Only the last suffix is dropped: "my.layout.txt" suggests "my.layout".
    request.initialName = localBytes(keyboard.completeBaseName());
    request.initialDirectory = localBytes(folder);
    const std::string lastType = settings.value(kExportTypeSetting).value_or(std::string());
    // A stored "svg" picks index 1; an unset or unmatched type leaves the request's default
    // choice.
    for (size_t i = 0; i < request.types.size(); ++i)
        if (request.types[i].extension == lastType)
            request.chosenType = i;
    std::string path;
    if (!services.filePrompt || !services.filePrompt->prompt(request, path) || path.empty())
        return;
    // The format follows from the path itself, not from the type chosen in the prompt.
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    if (!format) {
        services.messages->show(messageById(sid::PictureNotMade, MessageIcon::Error,
                                            {path, app.text(sid::PictureNotAType)}));
        return;
    }
    CExportPictureDlg choices(app, *format, &frame);
    if (frame.execDialog(choices) != QDialog::Accepted)
        return;
    std::string bytes, why;
    // Rendering fills bytes before the path is written to, so a failure here leaves a file already
    // there as it was.
    if (!pictureFile(*documentPicture(frame, choices.cheatSheet()), *format, choices.fileOptions(), bytes, why)) {
        services.messages->show(messageById(sid::PictureNotMade, MessageIcon::Error, {path, why}));
        return;
    }
    if (writeExchangeFile(services, path, bytes)) {
        settings.setValue(kExportFolderSetting, localBytes(QFileInfo(local(path)).absolutePath()));
        // Lower case keeps the exact comparison working next time: "Keys.PDF" is stored as "pdf".
        settings.setValue(kExportTypeSetting, QFileInfo(local(path)).suffix().toLower().toStdString());
        services.messages->show(messageById(sid::PictureWritten, MessageIcon::Information, {path}));
    }
}

} // namespace morva

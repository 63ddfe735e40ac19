// morva-kbf's pictures of the keyboard: picture draws a keyboard file with
// every column of its caps, and its cheat sheet, as a PDF, SVG or PNG, on
// no display.
#include "tool/kbf_commands.h"

#include "keymap/compose_export.h"
#include "platform/printable_text.h"
#include "platform/string_ids.h"
#include "tool/kbf_tool.h"
#ifdef MORVA_HAVE_PICTURE
#include "picture/headless_painting.h"
#include "picture/keyboard_picture.h"
#include "picture/picture_files.h"
#endif

#include <QDateTime>
#include <QFileInfo>

#include <charconv>
#include <iostream>

namespace morva {

#ifdef MORVA_HAVE_PICTURE

namespace {

// Its answer is false in every case, so a check can say the reason and fail in a single return
// statement.
bool refused(const std::string &why)
{
    std::cerr << "morva-kbf: " << why << '\n';
    return false;
}

// --dpi for a PNG, --page for a PDF: each only where it means something.
bool readPictureOptions(const KbfInvocation &run, PictureFormat format, PictureFileOptions &options)
{
    if (run.has("dpi")) {
        if (format != PictureFormat::Png)
            return refused("--dpi is the resolution of a PNG; a PDF or SVG keeps its text and lines sharp at any size");
        const std::string value = run.value("dpi");
        int dpi = 0;
        // The whole value has to be the number: "300" passes, while "300x" stops at the x, so end
        // falls short of the value's end. An empty value, a leading plus sign or a number too
        // large for an int gives an error.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (error != std::errc() || end != value.data() + value.size() || dpi < kSmallestPictureDpi
            || dpi > kLargestPictureDpi)
            return refused("--dpi takes a whole number from " + std::to_string(kSmallestPictureDpi) + " to "
                           + std::to_string(kLargestPictureDpi) + ", not " + printableText(value));
        options.dpi = dpi;
    }
    if (run.has("page")) {
        if (format != PictureFormat::Pdf)
            return refused("--page is the page size of a PDF; an SVG or PNG has the keyboard's own size");
        // The lower-case copy is only for comparing, so A4 and Letter are taken too; a refusal
        // quotes the value as it was typed.
        const std::string page = QString::fromLocal8Bit(run.value("page")).toLower().toStdString();
        if (page == "a4")
            options.page = QPageSize::A4;
        else if (page == "letter")
            options.page = QPageSize::Letter;
        else
            return refused("--page is a4 or letter, not " + printableText(run.value("page")));
    }
    return true;
}

} // namespace

// The output's ending and the options are checked before the keyboard is opened, so a mistyped
// command fails early. The picture is then built in memory, and the output file is touched only by
// the last step.
int pictureCommand(const KbfInvocation &run)
{
    const std::string &path = run.arguments[0];
    const std::string &out = run.arguments[1];
    const std::optional<PictureFormat> format = pictureFormatOf(out);
    if (!format) {
        std::cerr << "morva-kbf: " << printableText(out) << " does not end in .pdf, .svg or .png\n";
        return 1;
    }
    PictureFileOptions fileOptions;
    if (!readPictureOptions(run, *format, fileOptions))
        return 1;
    KbfTool tool(run);
    if (!tool.open(path, true))
        return 1;
    // Null when KbfTool could not load the message strings; the language then falls back to "en",
    // and the null is passed on to the picture's words.
    const StringTable *strings = tool.app().services().strings;
    const std::string language = strings ? strings->text(sid::BundleLocale) : std::string("en");
    useFontsFor(language);
    // The file's name and the day it was last saved.
    const QFileInfo file(QString::fromLocal8Bit(path));
    PictureWords words;
    words.strings = strings;
    words.capWords = CapWords(strings);
    words.fileLine = pictureFileLine(strings, file.fileName(), file.lastModified().date());
    PictureOptions options;
    options.cheatSheet = !run.has("no-cheat-sheet");
    options.locale = composeLocale();
    const KeyboardPicture picture(tool.doc().keyboard(), words, options);
    std::string bytes, why;
    // Fills bytes with the finished file, or why with the reason it failed.
    if (!pictureFile(picture, *format, fileOptions, bytes, why)) {
        std::cerr << "morva-kbf: no picture of " << printableText(path) << ": " << why << '\n';
        return 1;
    }
    // The keyboard's path goes along so that writeExport can refuse an output that is the keyboard
    // itself.
    return writeExport(path, out, bytes);
}

// argc is a reference because Qt's application object goes on using it; argc and argv must outlive
// the result.
std::unique_ptr<QCoreApplication> kbfPaintingApplication(int &argc, char **argv)
{
    return paintingApplication(argc, argv);
}

#else

// The command table names this handler in every build, so it exists here too and fails with the
// reason.
int pictureCommand(const KbfInvocation &)
{
    std::cerr << "morva-kbf: built without pictures (MORVA_CORE_ONLY), so it cannot draw the keyboard\n";
    return 1;
}

// A plain application is enough here, as this build's pictureCommand draws nothing.
std::unique_ptr<QCoreApplication> kbfPaintingApplication(int &argc, char **argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

#endif

} // namespace morva

// The pictures of the bundled keyboards: the picture laid out (caps, cheat
// sheet), then each format written to memory, as File › Export Picture and
// morva-kbf picture make them. Figures, not a test.
// Run: QT_QPA_PLATFORM=offscreen build/bench/picture_bench [rounds]
#include "median_report.h"
#include "picture/keyboard_picture.h"
#include "picture/picture_files.h"
#include "support/bundled_keyboard.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace morva;

// Takes two keyboard files in turn, builds the words and options for each, lays its picture out
// repeatedly and writes the last layout in four forms. The layout step replaces the one shared
// picture, so it must have run before any format is written, and the format figures then hold the
// writing alone. A keyboard that does not open ends the run with code 1, after the figures already
// printed.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Text that is no number reads as 0 and is raised to 1: the median needs at least one time to
    // pick from.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    for (const char *name : {"de.kbf", "us-compose.kbf"}) {
        test::BundledKeyboard keyboard(name);
        if (!keyboard.opened) {
            std::fprintf(stderr, "%s did not open\n", name);
            return 1;
        }
        PictureWords words;
        words.strings = keyboard.app.services.strings;
        words.capWords = CapWords(words.strings);
        words.fileLine = pictureFileLine(words.strings, name, QDate::currentDate());
        PictureOptions options;
        options.locale = "en_US.UTF-8";
        std::unique_ptr<KeyboardPicture> picture;
        auto layOut = [&] { picture = std::make_unique<KeyboardPicture>(keyboard.doc().keyboard(), words, options); };
        // Timed apart from the rounds below, whose worst time would otherwise show this one-time
        // reading.
        QElapsedTimer first;
        first.start();
        layOut();
        std::printf("%s: the first picture laid out in %.1f ms (fonts and the compose table read)\n", name,
                    first.nsecsElapsed() / 1e6);
        bench::reportMedian((std::string(name) + ": the picture laid out").c_str(), rounds, layOut, 2);
        const struct {
            const char *what;
            PictureFormat format;
            int dpi;
        } files[] = {{"PDF", PictureFormat::Pdf, 96},
                     {"SVG", PictureFormat::Svg, 96},
                     {"PNG at 96 dpi", PictureFormat::Png, 96},
                     {"PNG at 192 dpi", PictureFormat::Png, 192}};
        for (const auto &file : files) {
            PictureFileOptions fileOptions;
            fileOptions.dpi = file.dpi;
            // Declared outside the timed step, so the size printed below is what the last round
            // left.
            std::string bytes, why;
            bench::reportMedian((std::string(name) + ": " + file.what).c_str(), rounds,
                                [&] { pictureFile(*picture, file.format, fileOptions, bytes, why); }, 2);
            std::printf("    %zu bytes\n", bytes.size());
        }
    }
    return 0;
}

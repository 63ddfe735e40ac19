// A bare Qt 6 window: the floor for the editor's start-up time and memory.
// With --label it holds one label: the floor for any window that shows a
// word, since the first text loads fontconfig, FreeType, HarfBuzz and a font.
//   bare_window [--label] [WIDTHxHEIGHT]     (400x300 unless given)
#include "window_size_argument.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool labelled = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    if (labelled) {
        --argc;
        ++argv;
    }
    const std::optional<QSize> size = windowSizeArgument(argc, argv, QSize(400, 300));
    if (!size)
        return 2;
    QWidget window;
    window.setWindowTitle("bare-qt-window");
    if (labelled)
        (new QVBoxLayout(&window))->addWidget(new QLabel("Keyboard"));
    window.resize(*size);
    window.show();
    return app.exec();
}

// A bare Qt 6 window: the floor for the editor's start-up time and memory.
//   bare_window [WIDTHxHEIGHT]     (400x300 unless given)
#include "window_size_argument.h"

#include <QApplication>
#include <QWidget>


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::optional<QSize> size = windowSizeArgument(argc, argv, QSize(400, 300));
    if (!size)
        return 2;
    QWidget window;
    window.setWindowTitle("bare-qt-window");
    window.resize(*size);
    window.show();
    return app.exec();
}

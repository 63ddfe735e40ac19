// A bare Qt 6 window: the floor for the editor's start-up time and memory.
//   bare_window [WIDTHxHEIGHT]     (400x300 unless given)
#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int width = 400, height = 300;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2)
        return 2;
    QWidget window;
    window.setWindowTitle("bare-qt-window");
    window.resize(width, height);
    window.show();
    return app.exec();
}

// A bare Qt 6 window: the floor for the editor's start-up time and memory.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("bare-qt-window");
    window.resize(400, 300);
    window.show();
    return app.exec();
}

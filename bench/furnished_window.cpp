// A Qt 6 window with the editor's furniture and nothing of the editor: six
// menus of twelve entries, a toolbar, a status bar, twelve labels and 105
// painted caps with text. Beside the bare window it shows what text and a
// main window's furniture alone cost at start-up.
//   furnished_window [WIDTHxHEIGHT]     (900x427 unless given)
#include "window_size_argument.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>


namespace {

constexpr int kMenus = 6;
constexpr int kEntriesPerMenu = 12;
constexpr int kToolbarActions = 12;
constexpr int kLabels = 12;
constexpr int kCaps = 105;
constexpr int kCapsPerRow = 15;

// Rows of caps, each with a letter, as a keyboard picture draws them.
class CapsView : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int rows = (kCaps + kCapsPerRow - 1) / kCapsPerRow;
        const int w = width() / kCapsPerRow, h = height() / rows;
        for (int i = 0; i < kCaps; ++i) {
            const QRect cap((i % kCapsPerRow) * w + 2, (i / kCapsPerRow) * h + 2, w - 4, h - 4);
            painter.fillRect(cap, QColor(0xE8, 0xE8, 0xE8));
            painter.drawRect(cap);
            painter.drawText(cap.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                             QString(QChar('A' + i % 26)) + QChar('a' + i % 26));
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::optional<QSize> size = windowSizeArgument(argc, argv, QSize(900, 427));
    if (!size)
        return 2;
    QMainWindow window;
    window.setWindowTitle("furnished-qt-window");
    for (int m = 0; m < kMenus; ++m) {
        QMenu *menu = window.menuBar()->addMenu(QString("&Menu %1").arg(m + 1));
        for (int e = 0; e < kEntriesPerMenu; ++e)
            menu->addAction(QString("Entry &%1 of menu %2").arg(e + 1).arg(m + 1));
    }
    QToolBar *toolbar = window.addToolBar("Tools");
    for (int a = 0; a < kToolbarActions; ++a)
        toolbar->addAction(QString("T%1").arg(a + 1));
    window.statusBar()->showMessage("Ready");

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *labels = new QHBoxLayout;
    for (int l = 0; l < kLabels; ++l)
        labels->addWidget(new QLabel(QString("Label %1").arg(l + 1)));
    layout->addLayout(labels);
    layout->addWidget(new CapsView, 1);
    window.setCentralWidget(central);
    window.resize(*size);
    window.show();
    return app.exec();
}

/*
 * Shows the open document's keyboard as a picture in a main window, with a title and a status
 * line. The constructor takes the application's current document and hands it to the picture
 * widget, which keeps a reference and draws from it at each repaint. The document must therefore
 * exist before the window and stay alive while it can be painted.
 */
#include "keyboard_window.h"

#include "app/morva_app.h"
#include "document/morva_doc.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStatusBar>
#include <QWidget>

namespace morva {

// Empty when the build defines no version.
QString programFileVersion()
{
#ifdef MORVA_VERSION
    return QStringLiteral(MORVA_VERSION);
#else
    return QString();
#endif
}

namespace {
class OutlinePicture : public QWidget {
public:
    explicit OutlinePicture(const CMorvaDoc &doc) : m_doc(doc)
    {
        // Twice the 10-pixel shift used in paintEvent, to leave a margin on the far sides too.
        setMinimumSize(doc.m_bounds.right + 20, doc.m_bounds.bottom + 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QFont font("Arial");
        font.setPixelSize(10);
        p.setFont(font);
        for (const auto &o : m_doc.m_outlines) {
            Rect r = o->m_rect.normalized();
            QRect box(r.left + 10, r.top + 10, r.width(), r.height());
            p.fillRect(box, o->m_caption.empty() ? QColor(192, 192, 192) : QColor(0, 255, 255));
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // The one-pixel pen draws one past the rectangle's width and height; shrinking by one
            // keeps the border inside the filled box.
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, QString::fromLocal8Bit(o->m_caption));
        }
    }

private:
    const CMorvaDoc &m_doc;
};
} // namespace

KeyboardWindow::KeyboardWindow(CMorvaApp &app) : m_app(app)
{
    CMorvaDoc *doc = app.document();
    setWindowTitle(QString::fromLocal8Bit(doc->GetTitle()) + " - Morva");
    setCentralWidget(new OutlinePicture(*doc));
    updateStatusText();
}

void KeyboardWindow::updateStatusText()
{
    std::string text = m_app.m_resources.strings().format(118, {"x64", programFileVersion().toStdString()});
    statusBar()->showMessage(QString::fromLocal8Bit(text));
}

bool KeyboardWindow::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        m_app.WinHelp(0, CMorvaApp::kHelpIndex);
        return true;
    }
    return QMainWindow::event(e);
}

} // namespace morva

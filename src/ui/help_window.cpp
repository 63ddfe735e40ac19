#include "help_window.h"

#include "app/help_request.h"
#include "platform/help_file.h"

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace morva {

HelpWindow::~HelpWindow() { quit(); }

void HelpWindow::quit()
{
    delete m_window.data();
    m_browser = nullptr;
}

void HelpWindow::showTopic(uint32_t context)
{
    HelpFile file;
    file.load(m_path);
    std::string html = file.renderedHtml(context);
    if (html.empty()) {
        // No topic of its own: say so, and offer the index.
        html = "<p>There is no help topic for this item (context " + std::to_string(context) + ").</p>"
               + file.renderedHtml(kHelpIndexContext);
    }
    m_browser->setHtml(QString::fromUtf8(html));
    m_window->setWindowTitle(QStringLiteral("Morva Help"));
}

void HelpWindow::showContext(const std::string &helpFilePath, uint32_t context)
{
    m_path = helpFilePath;
    // Asked from a modal dialog, help belongs to that dialog: a modal dialog
    // blocks every window but its own, so help elsewhere could not be used
    // until the dialog closed.
    QWidget *owner = QApplication::activeModalWidget();
    if (m_window && m_window->parentWidget() != owner) {
        const QRect where = m_window->geometry();
        m_window->setParent(owner, Qt::Window);
        m_window->setGeometry(where);
    }
    if (!m_window) {
        m_window = new QDialog(owner, Qt::Window);
        m_window->setObjectName("help");
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // Help alone does not keep the program running once its main window
        // has closed.
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        m_window->resize(520, 420);
        auto *layout = new QVBoxLayout(m_window);
        m_browser = new QTextBrowser(m_window);
        m_browser->setOpenLinks(false);
        QObject::connect(m_browser, &QTextBrowser::anchorClicked, m_window, [this](const QUrl &url) {
            if (url.scheme() == QLatin1String("topic"))
                showTopic(url.path().toUInt());
        });
        layout->addWidget(m_browser);
    }
    showTopic(context);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace morva

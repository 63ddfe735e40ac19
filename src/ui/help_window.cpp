#include "help_window.h"

#include "app/help_request.h"
#include "platform/help_file.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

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

std::string HelpWindow::text(int id, const std::vector<std::string> &args, const char *fallback) const
{
    if (m_services && m_services->strings && m_services->strings->contains(id))
        return m_services->strings->format(id, args);
    return formatInserts(fallback, args);
}

void HelpWindow::showTopic(uint32_t context)
{
    HelpFile file;
    file.load(m_path);
    // The help file is UTF-8; the bundle's texts are in the locale's encoding.
    QString html = QString::fromUtf8(file.renderedHtml(context));
    if (html.isEmpty()) {
        // No topic of its own: say so, and offer the index.
        QString none = QString::fromLocal8Bit(
            text(sid::NoHelpTopic, {std::to_string(context)}, "There is no help topic for this item (context %1)."));
        html = "<p>" + none.toHtmlEscaped() + "</p>" + QString::fromUtf8(file.renderedHtml(kHelpIndexContext));
    }
    m_browser->setHtml(html);
    m_window->setWindowTitle(QString::fromLocal8Bit(text(sid::HelpTitle, {}, "Morva Help")));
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

#include "editor_endpoint.h"

#include "platform/local_endpoint.h"
#include "platform/local_notice.h"

#include <QTimer>

namespace morva {

EditorEndpoint::EditorEndpoint(std::function<void()> reloadKeysyms, QObject *parent)
    : QObject(parent), m_reloadKeysyms(std::move(reloadKeysyms))
{
}

EditorEndpoint::~EditorEndpoint() = default;

namespace {
std::string defaultPath() { return LocalEndpoint::defaultPath("Morva"); }
} // namespace

QString EditorEndpoint::defaultName() { return QString::fromLocal8Bit(defaultPath()); }

int EditorEndpoint::registeredMessage(const QByteArray &name)
{
    if (name == "KEYSYMEDITOR") {
        // A burst of notices reloads the table once, when the burst is over.
        if (!m_keysymReload) {
            m_keysymReload = new QTimer(this);
            m_keysymReload->setSingleShot(true);
            m_keysymReload->setInterval(kKeysymReloadDelayMs);
            connect(m_keysymReload, &QTimer::timeout, this, [this] { m_reloadKeysyms(); });
        }
        m_keysymReload->start();
        return 1;
    }
    return 0; // "STRINGMODIF" and anything else change nothing
}

bool EditorEndpoint::keysymReloadPending() const { return m_keysymReload && m_keysymReload->isActive(); }

bool EditorEndpoint::listen(const QString &name)
{
    if (!m_endpoint) {
        m_endpoint = std::make_unique<LocalEndpoint>([this](const QByteArray &message) {
            if (message != "KEYSYMEDITOR" && message != "STRINGMODIF")
                return QByteArray();
            return QByteArray::number(registeredMessage(message));
        });
    }
    const std::string path = LocalEndpoint::pathForName(name.toLocal8Bit().toStdString());
    if (m_endpoint->listen(path)) {
        m_listeningPath = path;
        return true;
    }
    // Not fatal: the editor works, only other programs cannot reach it.
    qWarning("morva: cannot listen at %s; the keysym editor cannot notify this editor", path.c_str());
    return false;
}

void EditorEndpoint::announceKeysymChange(const std::string &notice)
{
    const std::string target = notice.empty() ? defaultPath() : notice;
    // This editor saved the table, so it reloads it before anything else
    // can read it (a keysym dialog opened right after the save lists the
    // new keysym); a reload still pending from other notices is not needed.
    if (m_keysymReload)
        m_keysymReload->stop();
    m_reloadKeysyms();
    if (target != m_listeningPath && !sendLocalLine(target, "KEYSYMEDITOR"))
        qInfo("morva: no other editor answers at %s", target.c_str());
}

} // namespace morva

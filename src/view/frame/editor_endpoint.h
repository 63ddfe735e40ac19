#pragma once
// The editor's local endpoint: the suite's programs send it their
// registered messages (KEYSYMEDITOR: the keysym table changed), and it tells
// the other editors when this one saved the table itself.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace morva {

class LocalEndpoint;

class EditorEndpoint : public QObject {
public:
    // reloadKeysyms reads the keysym table anew.
    EditorEndpoint(std::function<void()> reloadKeysyms, QObject *parent);
    ~EditorEndpoint() override;

    // The name the editors listen under.
    static QString defaultName();
    // Listens for the registered messages under that name; false when
    // another editor already does.
    bool listen(const QString &name);
    bool listening() const { return !m_listeningPath.empty(); }
    // The answer of a registered message from another program.
    int registeredMessage(const QByteArray &name);
    // This editor saved the keysym table: it reloads the table at once and
    // notifies the editor listening at target (empty: the editors' own
    // endpoint), unless that is itself.
    void announceKeysymChange(const std::string &target);
    // Notices came and the table is reloaded once their burst is over.
    bool keysymReloadPending() const;

private:
    std::function<void()> m_reloadKeysyms;
    std::unique_ptr<LocalEndpoint> m_endpoint;
    std::string m_listeningPath;
    // Reloads the keysym table once after a burst of KEYSYMEDITOR notices.
    QTimer *m_keysymReload = nullptr;
    static constexpr int kKeysymReloadDelayMs = 200;
};

} // namespace morva

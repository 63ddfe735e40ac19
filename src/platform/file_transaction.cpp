#include "file_transaction.h"

#include <QFile>
#include <QSaveFile>

namespace morva {

void FileTransaction::add(const std::string &path, std::string bytes, bool optional)
{
    for (Item &item : m_items) {
        if (item.path == path) {
            item.bytes = std::move(bytes);
            item.optional = item.optional && optional;
            return;
        }
    }
    m_items.push_back({path, std::move(bytes), optional});
}

bool FileTransaction::commit()
{
    m_failure = {};
    m_skipped.clear();
    std::vector<std::unique_ptr<QSaveFile>> staged;
    std::vector<const Item *> stagedItems;
    for (const Item &item : m_items) {
        auto file = std::make_unique<QSaveFile>(QString::fromLocal8Bit(item.path));
        file->setDirectWriteFallback(false);
        Stage failedAt = Stage::None;
        if (!file->open(QIODevice::WriteOnly)) {
            failedAt = Stage::Create;
        } else {
            qint64 written = file->write(item.bytes.data(), static_cast<qint64>(item.bytes.size()));
            if (written != static_cast<qint64>(item.bytes.size()) || !file->flush() || file->error() != QFileDevice::NoError)
                failedAt = Stage::Write;
        }
        if (failedAt != Stage::None) {
            std::string reason = file->errorString().toLocal8Bit().toStdString();
            file->cancelWriting();
            if (item.optional) {
                m_skipped.push_back(item.path);
                continue;
            }
            m_failure = {item.path, failedAt, reason};
            return false; // the staged temporaries are removed as they go out of scope
        }
        staged.push_back(std::move(file));
        stagedItems.push_back(&item);
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i]->commit()) {
            if (stagedItems[i]->optional) {
                m_skipped.push_back(stagedItems[i]->path);
                continue;
            }
            m_failure = {stagedItems[i]->path, Stage::Commit, staged[i]->errorString().toLocal8Bit().toStdString()};
            return false;
        }
    }
    return true;
}

bool writeFileAtomically(const std::string &path, const std::string &bytes, FileTransaction::Failure *failure)
{
    FileTransaction t;
    t.add(path, bytes);
    bool ok = t.commit();
    if (!ok && failure)
        *failure = t.failure();
    return ok;
}

bool readWholeFile(const std::string &path, std::string &bytes)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    bytes.assign(all.constData(), static_cast<size_t>(all.size()));
    return true;
}

} // namespace morva

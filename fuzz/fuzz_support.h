#pragma once
// What every fuzz target shares: quiet services and a scratch directory.
#include "app/morva_app.h"
#include "document/morva_doc.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace morva::fuzz {

class QuietMessages : public MessageService {
public:
    MessageAnswer show(const MessageRequest &r) override
    {
        return r.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
};

class NoPrompt : public FilePrompt {
public:
    bool prompt(const FilePromptRequest &, std::string &) override { return false; }
};

// Where the scratch folders go: a memory file system where the machine has
// one (/dev/shm), so that the files an input is cut into, and every save of
// them, stay in memory and cost no disk; the usual temporary folder else.
inline QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/morva-fuzz-XXXXXX");
}

// An application whose keyboard directory is a scratch folder of its own,
// alone inside a folder of the harness's, so that a file written outside the
// keyboard directory shows.
struct Harness {
    Harness()
    {
        QDir(outer.path()).mkdir("keyboards");
        directories.dirs = {{0, dir()}, {2, dir()}, {3, dir()}};
        wireServices(services, {messages, prompt, names, directories, settings, screen, layout});
        app.m_installDir = app.m_keyboardDir = app.m_auxiliaryDir = dir();
        app.createDocument();
        // The harness lives as long as the process (targets never delete
        // it); a scratch folder in memory must not outlive the run.
        static std::string scratch;
        scratch = outer.path().toStdString();
        std::atexit([] { QDir(QString::fromStdString(scratch)).removeRecursively(); });
    }
    std::string dir() const { return outer.filePath("keyboards").toStdString(); }
    // Whether anything but the keyboard directory appeared beside it.
    bool wroteOutside() const
    {
        return QDir(outer.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
               != QStringList{"keyboards"};
    }
    QTemporaryDir outer{scratchTemplate()};
    QuietMessages messages;
    NoPrompt prompt;
    PcKeyNames names;
    FixedDirectories directories;
    MemorySettingsStore settings;
    NoScreen screen;
    FixedLayoutSource layout{"us"};
    Services services;
    CMorvaApp app{services};
};

// Writes a scratch file without the cost of a safe save.
inline void writePlain(const std::string &path, const std::string &bytes)
{
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Splits the input in two at the position its first two bytes give.
inline std::pair<std::string, std::string> split(const uint8_t *data, size_t size)
{
    if (size < 2)
        return {std::string(), std::string(reinterpret_cast<const char *>(data), size)};
    size_t at = (static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8)) % (size - 1);
    std::string rest(reinterpret_cast<const char *>(data + 2), size - 2);
    at = std::min(at, rest.size());
    return {rest.substr(0, at), rest.substr(at)};
}

} // namespace morva::fuzz

#pragma once
// Runs the built morva-kbf on a keyboard directory of a test's own: no user
// settings, no X server, no XKB defaults from the environment.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace test {

struct KbfRun {
    int code;
    QByteArray out, err;
};

struct KbfRunOptions {
    bool asNobody = false; // without root's rights (through setpriv)
    QString output;        // a file for standard output instead of a pipe
    int limitBlocks = 0;   // a file-size limit (ulimit -f) where not 0
    QStringList environment; // more of it, "NAME=value"
    QStringList unset;       // variables taken out of it
};

// Starts it; runMorvaKbf below also waits for it.
inline void startMorvaKbf(QProcess &p, const QString &keyboardDir, const QStringList &arguments,
                          const KbfRunOptions &options = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : options.environment)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    env.insert("XDG_CONFIG_HOME", keyboardDir + "/config"); // no user settings, no user XKB layouts
    env.remove("DISPLAY");
    env.remove("XKB_DEFAULT_OPTIONS");
    for (const QString &variable : options.unset)
        env.remove(variable);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(keyboardDir);
    const QStringList all = QStringList{"--keyboard-dir", keyboardDir} + arguments;
    if (!options.output.isEmpty())
        p.setStandardOutputFile(options.output);
    if (options.limitBlocks)
        p.start("sh", QStringList{"-c", QString("ulimit -f %1; exec \"$0\" \"$@\"").arg(options.limitBlocks),
                                  MORVA_RUNTIME_DIR "/morva-kbf"} + all);
    else if (options.asNobody)
        p.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", MORVA_RUNTIME_DIR "/morva-kbf"} + all);
    else
        p.start(MORVA_RUNTIME_DIR "/morva-kbf", all);
}

inline KbfRun runMorvaKbf(const QString &keyboardDir, const QStringList &arguments, const KbfRunOptions &options = {})
{
    QProcess p;
    startMorvaKbf(p, keyboardDir, arguments, options);
    if (!p.waitForFinished(30000))
        return {-1, {}, {}};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A keyboard directory of a test's own, with the bundled pc105.kbt, and
// morva-kbf run on it.
struct KbfFolder {
    KbfFolder() { QFile::copy(MORVA_DATA_DIR "/pc105.kbt", file("pc105.kbt")); }
    KbfRun run(const QStringList &arguments) const { return runMorvaKbf(dir.path(), arguments); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QTemporaryDir dir;
};

} // namespace test

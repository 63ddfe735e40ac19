#pragma once
// Runs the built morva-kbf on a keyboard directory of a test's own: no user
// settings, no X server, no XKB defaults from the environment.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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

} // namespace test

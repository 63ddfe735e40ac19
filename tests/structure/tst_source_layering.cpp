// The folders of src/, and the sub-folders of src/view/, build on each other
// only in the directions their tables allow (so without a cycle), and the
// headless core includes nothing of Qt beyond QtCore. Each folder builds its
// own files (where a file lives says where it is linked), and each library of
// the core links only the folders its direction allows.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>
#include <map>
#include <set>

namespace {

// Only these folders are held to QtCore by coreIncludesOnlyQtCore; view and ui are left out
// because they hold widget code. A new headless folder has to be added by hand, since a folder
// missing here is skipped without a message.
const QStringList kCoreFolders = {"platform", "binding", "app", "document", "compose", "macros", "keymap", "tool"};

struct Include {
    // Relative to the root given to includesUnder. A scan of src/view yields editors/a.h, not
    // view/editors/a.h, and forbiddenIncludes puts the prefix back for its message.
    QString file; // relative to src/
    QString target;
    bool angled;
};

// Matches text line by line without running the preprocessor, so an include in an inactive #if
// branch counts too. Targets stay as written and are not resolved to files.
std::vector<Include> includesUnder(const QString &root)
{
    // MultilineOption lets ^ match at each line start instead of only at the start of the file.
    // Capture 1 is the opening delimiter, which tells angled from quoted; capture 2 is the target.
    static const QRegularExpression line("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]",
                                         QRegularExpression::MultilineOption);
    std::vector<Include> found;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = line.globalMatch(text);
        while (matches.hasNext()) {
            auto m = matches.next();
            found.push_back({QDir(root).relativeFilePath(path), m.captured(2), m.captured(1) == "<"});
        }
    }
    return found;
}

// "view/editors/a.h" gives "view". A path without a slash gives itself, so main.cpp directly under
// the root counts as a folder named "main.cpp".
QString folderOf(const QString &relative) { return relative.section('/', 0, 0); }

using Directions = std::map<QString, QSet<QString>>;

// What each folder of src/ may include from the others: the core from the
// bottom (platform) up, then the picture of the keyboard (QtGui, no widgets;
// morva-kbf draws it too), the widget code and the program's start.
const Directions kSrcDirections = {
    {"platform", {}},
    {"binding", {"platform"}},
    {"compose", {"binding", "platform"}},
    {"macros", {"binding", "platform"}},
    {"document", {"binding", "compose", "macros", "platform"}},
    {"app", {"binding", "compose", "macros", "document", "platform"}},
    {"keymap", {"app", "binding", "compose", "macros", "document", "platform"}},
    {"picture", {"app", "binding", "compose", "macros", "document", "keymap", "platform"}},
    {"tool", {"app", "binding", "compose", "macros", "document", "keymap", "picture", "platform"}},
    {"view", {"app", "binding", "compose", "macros", "document", "keymap", "picture", "platform"}},
    {"ui", {"app", "binding", "compose", "macros", "document", "keymap", "picture", "platform", "view"}},
};

// What each sub-folder of src/view/ may include from the others: shared
// widgets at the bottom, the main window on top.
const Directions kViewDirections = {
    {"widgets", {}},
    {"keyboard", {"widgets"}},
    {"dialogs", {"widgets"}},
    {"macros", {"widgets"}},
    {"editors", {"keyboard", "widgets"}},
    {"compose", {"editors", "keyboard", "widgets"}},
    {"frame", {"compose", "dialogs", "editors", "keyboard", "macros", "widgets"}},
};

// The includes between the sub-folders of root (relative to src/; "" for src/
// itself) that their table does not allow, as "from -> to (file)"; sub-folders
// the table lacks are reported too.
QStringList forbiddenIncludes(const QString &root, const Directions &allowed)
{
    const QString src = MORVA_SOURCE_DIR "/src";
    const QString base = root.isEmpty() ? src : src + "/" + root;
    // Targets are written relative to src/, so a file in src/view names "view/widgets/a.h". The
    // prefix "view/" both selects such targets and is cut off, leaving "widgets/a.h" to look up in
    // the table.
    const QString prefix = root.isEmpty() ? QString() : root + "/";
    QStringList found;
    // Checks the folders on disk first, so that a new one cannot go unnoticed merely because
    // nothing includes it yet.
    for (const QString &folder : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!allowed.count(folder))
            found << folder + " is in no table";
    }
    for (const Include &inc : includesUnder(base)) {
        if (inc.angled || !inc.target.startsWith(prefix))
            continue;
        const QString from = folderOf(inc.file), to = folderOf(inc.target.mid(prefix.size()));
        // Skips includes within one folder, headers lying directly in base, and targets whose
        // folder the table lacks; if such a folder exists in base, the loop above has reported it.
        if (from == to || !inc.target.mid(prefix.size()).contains('/') || !allowed.count(to))
            continue;
        // A file in binding that includes "app/a.h" is reported as "binding -> app", since binding
        // may reach only platform. A source missing from the table, such as a file directly under
        // the root, may include none of the listed folders.
        auto directions = allowed.find(from);
        if (directions == allowed.end() || !directions->second.contains(to))
            found << from + " -> " + to + " (" + prefix + inc.file + ")";
    }
    return found;
}

// Copies the hashed QSets into ordered sets, so findCycle visits the folders in a fixed order and
// names the same cycle on each run.
std::map<QString, std::set<QString>> edgesOf(const Directions &directions)
{
    std::map<QString, std::set<QString>> edges;
    for (const auto &[from, tos] : directions)
        edges[from] = std::set<QString>(tos.begin(), tos.end());
    return edges;
}

// A CMakeLists.txt without its comments.
QString cmakeText(const QString &path)
{
    static const QRegularExpression comment("#[^\n]*");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).remove(comment);
}

// Every folder under src/ that has a CMakeLists.txt, relative to src/.
QStringList cmakeFolders()
{
    const QString src = MORVA_SOURCE_DIR "/src";
    QStringList folders;
    QDirIterator it(src, {"CMakeLists.txt"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = QDir(src).relativeFilePath(QFileInfo(it.next()).path());
        if (folder != ".")
            folders << folder;
    }
    return folders;
}

// The name the library of a folder has: "morva_" and its path, a sub-folder
// joined with "_" (platform/xcb: morva_platform_xcb).
QString libraryOf(const QString &folder) { return "morva_" + QString(folder).replace('/', '_'); }

// A cycle among the folder edges, as "a -> b -> a", or empty.
QString findCycle(const std::map<QString, std::set<QString>> &edges)
{
    std::map<QString, int> state; // 0 unseen, 1 on the path, 2 done
    QStringList path;
    // Depth-first search that returns the first cycle found. It is a std::function because the
    // lambda has to call itself by name.
    std::function<QString(const QString &)> visit = [&](const QString &node) -> QString {
        state[node] = 1;
        path << node;
        // A folder that includes no other has no entry in the map, so a missing node is a dead end
        // and not an error.
        auto it = edges.find(node);
        if (it != edges.end()) {
            for (const QString &next : it->second) {
                // A next node still on the path closes a cycle. Cutting the path at that node
                // drops the way leading in: path x, a, b with the edge b to a gives "a -> b -> a".
                if (state[next] == 1)
                    return (path.mid(path.indexOf(next)) << next).join(" -> ");
                if (state[next] == 0) {
                    QString cycle = visit(next);
                    if (!cycle.isEmpty())
                        return cycle;
                }
            }
        }
        // A finished node is never searched again. With a to b, a to c and b to c, c is done when
        // a reaches it the second time, which is a shared dependency and not a cycle.
        path.removeLast();
        state[node] = 2;
        return {};
    };
    // Tries each node as a start, because a cycle may not be reachable from the first one.
    for (const auto &[node, _] : edges) {
        if (state[node] == 0) {
            QString cycle = visit(node);
            if (!cycle.isEmpty())
                return cycle;
        }
    }
    return {};
}

} // namespace

class TestSourceLayering : public QObject {
    Q_OBJECT
private slots:
    void cycleFinderSeesACycle();
    void foldersOfSrcFormNoCycle();
    void directionTablesHaveNoCycle();
    void foldersFollowTheirDirections_data();
    void foldersFollowTheirDirections();
    void coreIncludesOnlyQtCore();
    void eachFileIsBuiltByItsFolder();
    void coreLibrariesLinkOnlyTheirDirections();
};

// Proves the finder on known graphs; one that always returned an empty string would let the cycle
// tests below pass for nothing.
void TestSourceLayering::cycleFinderSeesACycle()
{
    QCOMPARE(findCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}), QString());
    QCOMPARE(findCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), QString("a -> b -> c -> a"));
}

// Works from the includes found on disk and not from the tables, so it holds even if a table is
// changed.
void TestSourceLayering::foldersOfSrcFormNoCycle()
{
    const QString root = MORVA_SOURCE_DIR "/src";
    QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::map<QString, std::set<QString>> edges;
    std::map<QString, QString> example;
    for (const Include &inc : includesUnder(root)) {
        QString from = folderOf(inc.file), to = folderOf(inc.target);
        if (inc.angled || !inc.target.contains('/') || !folders.contains(to) || from == to)
            continue;
        edges[from].insert(to);
        example[from + " -> " + to] = inc.file;
    }
    QVERIFY(edges.size() > 3); // the walk found the tree
    QString cycle = findCycle(edges);
    QVERIFY2(cycle.isEmpty(), qPrintable("include cycle between folders: " + cycle));
}

void TestSourceLayering::directionTablesHaveNoCycle()
{
    QCOMPARE(findCycle(edgesOf(kSrcDirections)), QString());
    QCOMPARE(findCycle(edgesOf(kViewDirections)), QString());
}

void TestSourceLayering::foldersFollowTheirDirections_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("view");
    QTest::newRow("src") << QString() << false;
    QTest::newRow("src/view") << "view" << true;
}

void TestSourceLayering::foldersFollowTheirDirections()
{
    QFETCH(QString, root);
    QFETCH(bool, view);
    const QStringList forbidden = forbiddenIncludes(root, view ? kViewDirections : kSrcDirections);
    QVERIFY2(forbidden.isEmpty(), qPrintable("includes against the folder directions:\n" + forbidden.join('\n')));
}

void TestSourceLayering::coreIncludesOnlyQtCore()
{
    const QString root = MORVA_SOURCE_DIR "/src";
    const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    // Without this check, a different header layout would make each Qt include of the core look
    // like an offender.
    QVERIFY(QFileInfo::exists(headers + "/QtCore/QString"));
    QStringList offenders;
    int qtIncludes = 0;
    for (const Include &inc : includesUnder(root)) {
        if (!inc.angled || !kCoreFolders.contains(folderOf(inc.file)))
            continue;
        QString name = inc.target;
        // "QtCore/QString" becomes "QString" and is found below. "QtWidgets/QWidget" keeps its
        // module, so the look-up under QtCore fails and the include is reported.
        if (name.startsWith("QtCore/"))
            name = name.mid(7);
        if (!name.startsWith('Q'))
            continue;
        ++qtIncludes;
        if (!QFileInfo::exists(headers + "/QtCore/" + name))
            offenders << inc.file + ": <" + inc.target + ">";
    }
    // No Qt include at all would mean that the scan or the folder list missed the core.
    QVERIFY(qtIncludes > 0);
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join("\n")));
}

// Every source file under src/ is named by the CMakeLists.txt of the nearest
// folder that has one, below src/ itself, and no CMakeLists.txt names a file
// outside its folder.
void TestSourceLayering::eachFileIsBuiltByItsFolder()
{
    static const QRegularExpression source("[^\\s()\"]+\\.cpp\\b");
    const QString src = MORVA_SOURCE_DIR "/src";
    QStringList problems;
    std::map<QString, QSet<QString>> named; // folder -> the files it names, relative to src/
    for (const QString &folder : cmakeFolders()) {
        auto matches = source.globalMatch(cmakeText(src + "/" + folder + "/CMakeLists.txt"));
        while (matches.hasNext()) {
            const QString file = matches.next().captured(0);
            if (file.contains("..") || file.contains('$') || file.startsWith('/')
                || !QFileInfo::exists(src + "/" + folder + "/" + file))
                problems << folder + "/CMakeLists.txt names " + file + ", which is not in its folder";
            else
                named[folder].insert(folder + "/" + file);
        }
    }
    QVERIFY(named.size() > 8); // the walk found the folders' lists
    QDirIterator it(src, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(src).relativeFilePath(it.next());
        QString folder = QFileInfo(file).path();
        while (folder != "." && !QFileInfo::exists(src + "/" + folder + "/CMakeLists.txt"))
            folder = QFileInfo(folder).path();
        if (folder == ".")
            problems << file + " is built by no CMakeLists.txt of its folder";
        else if (!named[folder].contains(file))
            problems << file + " is not named in " + folder + "/CMakeLists.txt";
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

// The library a folder of the core builds is named for the folder, and it
// links only the libraries of the folders its direction allows.
void TestSourceLayering::coreLibrariesLinkOnlyTheirDirections()
{
    static const QRegularExpression library("add_library\\(\\s*(\\S+)");
    static const QRegularExpression links("target_link_libraries\\(([^)]*)\\)");
    static const QRegularExpression ours("\\bmorva_\\w+");
    const QString src = MORVA_SOURCE_DIR "/src";
    QStringList problems;
    int linked = 0;
    for (const QString &folder : cmakeFolders()) {
        const QString top = folderOf(folder);
        if (!kCoreFolders.contains(top))
            continue;
        const QString text = cmakeText(src + "/" + folder + "/CMakeLists.txt");
        for (auto m = library.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (name != libraryOf(folder))
                problems << folder + " builds " + name + ", not " + libraryOf(folder);
        }
        for (auto m = links.globalMatch(text); m.hasNext();) {
            const QString body = m.next().captured(1);
            for (auto l = ours.globalMatch(body); l.hasNext();) {
                const QString name = l.next().captured(0);
                const QString to = name.mid(6).section('_', 0, 0);
                ++linked;
                if (to != top && !kSrcDirections.at(top).contains(to))
                    problems << folder + " links " + name;
            }
        }
    }
    QVERIFY(linked > 8);
    QVERIFY2(problems.isEmpty(), qPrintable("links against the folder directions:\n" + problems.join('\n')));
}

QTEST_GUILESS_MAIN(TestSourceLayering)
#include "tst_source_layering.moc"

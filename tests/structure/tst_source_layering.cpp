// The folders of src/ build on each other without a cycle, and the headless
// core includes nothing of Qt beyond QtCore.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <map>
#include <set>

namespace {

const QStringList kCoreFolders = {"platform", "binding", "app", "document", "compose", "macros", "keymap", "tool"};

struct Include {
    QString file; // relative to src/
    QString target;
    bool angled;
};

std::vector<Include> includesUnder(const QString &root)
{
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

QString folderOf(const QString &relative) { return relative.section('/', 0, 0); }

// A cycle among the folder edges, as "a -> b -> a", or empty.
QString findCycle(const std::map<QString, std::set<QString>> &edges)
{
    std::map<QString, int> state; // 0 unseen, 1 on the path, 2 done
    QStringList path;
    std::function<QString(const QString &)> visit = [&](const QString &node) -> QString {
        state[node] = 1;
        path << node;
        auto it = edges.find(node);
        if (it != edges.end()) {
            for (const QString &next : it->second) {
                if (state[next] == 1)
                    return (path.mid(path.indexOf(next)) << next).join(" -> ");
                if (state[next] == 0) {
                    QString cycle = visit(next);
                    if (!cycle.isEmpty())
                        return cycle;
                }
            }
        }
        path.removeLast();
        state[node] = 2;
        return {};
    };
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
    void coreIncludesOnlyQtCore();
};

void TestSourceLayering::cycleFinderSeesACycle()
{
    QCOMPARE(findCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}), QString());
    QCOMPARE(findCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), QString("a -> b -> c -> a"));
}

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

void TestSourceLayering::coreIncludesOnlyQtCore()
{
    const QString root = MORVA_SOURCE_DIR "/src";
    const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    QVERIFY(QFileInfo::exists(headers + "/QtCore/QString"));
    QStringList offenders;
    int qtIncludes = 0;
    for (const Include &inc : includesUnder(root)) {
        if (!inc.angled || !kCoreFolders.contains(folderOf(inc.file)))
            continue;
        QString name = inc.target;
        if (name.startsWith("QtCore/"))
            name = name.mid(7);
        if (!name.startsWith('Q'))
            continue;
        ++qtIncludes;
        if (!QFileInfo::exists(headers + "/QtCore/" + name))
            offenders << inc.file + ": <" + inc.target + ">";
    }
    QVERIFY(qtIncludes > 0);
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join("\n")));
}

QTEST_GUILESS_MAIN(TestSourceLayering)
#include "tst_source_layering.moc"

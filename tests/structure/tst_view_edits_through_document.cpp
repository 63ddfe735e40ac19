// The views change the keyboard only through the document's operations:
// no file under src/view/ or src/ui/ marks the document modified, holds a key
// or an outline it could write through, casts the constness of what the
// document lends away, or assigns to a member of the document. The compiler
// refuses most of this (the document's state is private, its look-ups are
// const); a const_cast is what it lets through.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Rule {
    const char *what;
    QRegularExpression pattern;
};

const std::vector<Rule> &rules()
{
    static const std::vector<Rule> all{
        {"marks the document modified", QRegularExpression(R"(\bSetModifiedFlag\s*\()")},
        {"holds a key or an outline it could write through",
         QRegularExpression(R"((?<!const )(?<!class )\b(CKeyW|CRectTr)\s*[*&](?!&))")},
        {"writes a member of the document",
         QRegularExpression(R"(\b(doc|document\(\)|m_doc|doc\(\))\s*(\.|->)\s*m_\w+(\[[^\]]*\])?(\s*(=(?!=)|\+=|-=)|\s*\.\s*(push_back|erase|clear|add|replace|lowerCaseSummaries)\s*\())")},
        {"casts constness away", QRegularExpression(R"(\bconst_cast\s*<)")},
    };
    return all;
}

// The rules a line breaks.
QStringList broken(const QString &line)
{
    QStringList out;
    for (const Rule &rule : rules()) {
        if (rule.pattern.match(line).hasMatch())
            out << rule.what;
    }
    return out;
}

} // namespace

class TestViewEditsThroughDocument : public QObject {
    Q_OBJECT
private slots:
    void theRulesTellWritesFromReads_data();
    void theRulesTellWritesFromReads();
    void noViewWritesTheDocument();
};

void TestViewEditsThroughDocument::theRulesTellWritesFromReads_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("breaks");
    QTest::newRow("modified flag") << "    m_view.document().SetModifiedFlag();" << true;
    QTest::newRow("mutable outline") << "    CRectTr *outline = m_view.selectedOutline();" << true;
    QTest::newRow("mutable key reference") << "    CKeyW &key = *doc.keyOfScanCode(0x1E);" << true;
    QTest::newRow("const outline") << "    const CRectTr *outline = m_view.selectedOutline();" << false;
    QTest::newRow("forward declaration") << "class CKeyW;" << false;
    QTest::newRow("grid step assigned") << "    doc.m_gx = dialog.m_xStep;" << true;
    QTest::newRow("grid step compared") << "    if (dialog.m_xStep != doc.m_gx || doc.m_gy == 0)" << false;
    QTest::newRow("list changed") << "    m_doc.m_compose.erase(0);" << true;
    QTest::newRow("list read") << "    for (size_t i = 0; i < m_doc.m_compose.size(); ++i)" << false;
    QTest::newRow("named operation") << "    m_doc.deleteComposeSequence(index);" << false;
    QTest::newRow("constness cast away")
        << "    auto *key = const_cast<CKeyW *>(doc.keyOfScanCode(0x1E));" << true;
    QTest::newRow("const look-up") << "    const CKeyW *key = doc.keyOfScanCode(0x1E);" << false;
}

void TestViewEditsThroughDocument::theRulesTellWritesFromReads()
{
    QFETCH(QString, line);
    QFETCH(bool, breaks);
    QCOMPARE(!broken(line).isEmpty(), breaks);
}

void TestViewEditsThroughDocument::noViewWritesTheDocument()
{
    QStringList found;
    int files = 0;
    for (const char *folder : {"/src/view", "/src/ui"}) {
        QDirIterator it(MORVA_SOURCE_DIR + QString(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            int number = 0;
            for (const QByteArray &raw : file.readAll().split('\n')) {
                ++number;
                const QString line = QString::fromUtf8(raw);
                if (line.trimmed().startsWith("//"))
                    continue;
                for (const QString &what : broken(line))
                    found << QString("%1:%2 %3: %4").arg(file.fileName()).arg(number).arg(what, line.trimmed());
            }
        }
    }
    QVERIFY(files > 0);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_GUILESS_MAIN(TestViewEditsThroughDocument)
#include "tst_view_edits_through_document.moc"

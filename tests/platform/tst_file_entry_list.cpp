// The compose list and the macro binding list keep their entries by one rule:
// replace keeps the entry's place in the file, erase closes the gap, and an
// index past the end changes nothing in either, for both lists alike.
#include "compose/compose_list.h"
#include "macros/macro_binding_list.h"
#include "platform/key_names.h"

#include <QTest>

using namespace morva;

namespace {

// The key texts and origins of a list, as "S1E.12@0 N1E.30@1 C2.3@-1".
template <class List>
QString shape(const List &list)
{
    QStringList parts;
    for (const auto &entry : list)
        parts << QString::fromStdString(entry.keyText) + '@' + QString::number(entry.origin);
    return parts.join(' ');
}

// Three entries read from the file (origins 0, 1, 2); edit == "replace"
// puts a fresh entry "X" at the index, "erase" removes it.
QString composeAfter(const QString &edit, size_t index)
{
    PcKeyNames names;
    ComposeList list;
    list.add("S1E.12", "S e9@eacute", names, 0);
    list.add("N1E.30", "N 61@a", names, 1);
    list.add("C2.3", "N 62@b", names, 2);
    if (edit == "replace")
        list.replace(index, "N4.5", "N 63@c", names);
    else
        list.erase(index);
    return shape(list).replace("N4.5", "X");
}

QString macrosAfter(const QString &edit, size_t index)
{
    MacroBindingList list;
    list.add("S1E", "Hello", "A", 0);
    list.add("N1E", "World", "A", 1);
    list.add("C2", "Again", "1", 2);
    if (edit == "replace")
        list.replace(index, "N4", "Other", "3");
    else
        list.erase(index);
    return shape(list).replace("N4", "X");
}

} // namespace

class TestFileEntryList : public QObject {
    Q_OBJECT
private slots:
    void editsFollowOneRule_data();
    void editsFollowOneRule();
    void replacedEntryIsWholeAgain();
};

void TestFileEntryList::editsFollowOneRule_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<qulonglong>("index");
    QTest::addColumn<QString>("compose");
    QTest::addColumn<QString>("macros");
    const QString untouchedCompose = "S1E.12@0 N1E.30@1 C2.3@2";
    const QString untouchedMacros = "S1E@0 N1E@1 C2@2";
    QTest::newRow("replace first") << "replace" << 0ull << "X@0 N1E.30@1 C2.3@2" << "X@0 N1E@1 C2@2";
    QTest::newRow("replace last") << "replace" << 2ull << "S1E.12@0 N1E.30@1 X@2" << "S1E@0 N1E@1 X@2";
    QTest::newRow("replace at the end") << "replace" << 3ull << untouchedCompose << untouchedMacros;
    QTest::newRow("replace far past the end") << "replace" << qulonglong(SIZE_MAX) << untouchedCompose << untouchedMacros;
    QTest::newRow("erase middle") << "erase" << 1ull << "S1E.12@0 C2.3@2" << "S1E@0 C2@2";
    QTest::newRow("erase at the end") << "erase" << 3ull << untouchedCompose << untouchedMacros;
    QTest::newRow("erase far past the end") << "erase" << qulonglong(SIZE_MAX) << untouchedCompose << untouchedMacros;
}

void TestFileEntryList::editsFollowOneRule()
{
    QFETCH(QString, edit);
    QFETCH(qulonglong, index);
    QFETCH(QString, compose);
    QFETCH(QString, macros);
    QCOMPARE(composeAfter(edit, static_cast<size_t>(index)), compose);
    QCOMPARE(macrosAfter(edit, static_cast<size_t>(index)), macros);
}

void TestFileEntryList::replacedEntryIsWholeAgain()
{
    // The record shown follows the replacing texts, not the replaced ones.
    PcKeyNames names;
    ComposeList compose;
    compose.add("S1E.12", "S e9@eacute", names, 4);
    compose.replace(0, "N1E.30", "N 61@a", names);
    QCOMPARE(compose[0].valueText, std::string("N 61@a"));
    QCOMPARE(compose[0].record.m_secondScanCode, 0x30);
    QCOMPARE(compose.find("N1E.30"), 0);
    QCOMPARE(compose.find("S1E.12"), -1);

    MacroBindingList macros;
    macros.add("S1E", "Hello", "A", 7);
    macros.replace(0, "C2", "Again", "1");
    QCOMPARE(macros[0].record.m_summary, std::string("Control [1] = Again"));
    QCOMPARE(macros[0].origin, 7);
}

QTEST_GUILESS_MAIN(TestFileEntryList)
#include "tst_file_entry_list.moc"

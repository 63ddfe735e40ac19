// gettext catalogs read whole: the translations of a .mo file of either
// byte order, with the header entry, contexts and whatever lies outside
// the file left out; and the translations Debian ships for
// xkeyboard-config's layout descriptions.
#include "platform/gettext_catalog.h"

#include <QTest>

#include <cstdint>
#include <utility>
#include <vector>

using namespace morva;

namespace {

// A catalog of the (original, translation) pairs, as msgfmt writes one.
std::string catalogBytes(const std::vector<std::pair<std::string, std::string>> &pairs, bool bigEndian = false)
{
    std::string out;
    auto word = [&out, bigEndian](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += char(bigEndian ? (v >> (24 - 8 * i)) & 0xff : (v >> (8 * i)) & 0xff);
    };
    const auto n = uint32_t(pairs.size());
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t text = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(text);
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> left, right;
    for (const auto &[o, t] : pairs) {
        left.emplace_back(uint32_t(o.size()), text + uint32_t(strings.size()));
        strings += o + '\0';
    }
    for (const auto &[o, t] : pairs) {
        right.emplace_back(uint32_t(t.size()), text + uint32_t(strings.size()));
        strings += t + '\0';
    }
    for (const auto &[length, offset] : left)
        word(length), word(offset);
    for (const auto &[length, offset] : right)
        word(length), word(offset);
    return out + strings;
}

} // namespace

class TestGettextCatalog : public QObject {
    Q_OBJECT
private slots:
    void readsEitherByteOrder_data();
    void readsEitherByteOrder();
    void takesNothingFromBytesThatAreNoCatalog_data();
    void takesNothingFromBytesThatAreNoCatalog();
    void debianShipsTheLayoutDescriptions();
};

void TestGettextCatalog::readsEitherByteOrder_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little-endian") << false;
    QTest::newRow("big-endian") << true;
}

void TestGettextCatalog::readsEitherByteOrder()
{
    QFETCH(bool, bigEndian);
    const GettextCatalog catalog = GettextCatalog::parse(catalogBytes(
        {{"", "Content-Type: text/plain; charset=UTF-8\n"},
         {"German (no dead keys)", "Deutsch (ohne Akzenttasten)"},
         {"menu\x04" "English (US)", "context"},
         {std::string("one layout\0two layouts", 22), std::string("ein Layout\0zwei Layouts", 23)}},
        bigEndian));
    QCOMPARE(catalog.translate("German (no dead keys)"), std::string("Deutsch (ohne Akzenttasten)"));
    // A plural's first form; the header and a context are no texts.
    QCOMPARE(catalog.translate("one layout"), std::string("ein Layout"));
    QCOMPARE(catalog.translate(""), std::string());
    QCOMPARE(catalog.translate("English (US)"), std::string("English (US)"));
    QCOMPARE(catalog.translate("French"), std::string("French"));
}

void TestGettextCatalog::takesNothingFromBytesThatAreNoCatalog_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kept"); // the translation of "a" left, if any
    const std::string good = catalogBytes({{"a", "A"}, {"b", "B"}});
    QTest::newRow("empty") << QByteArray() << "a";
    QTest::newRow("a header cut short") << QByteArray::fromStdString(good.substr(0, 20)) << "a";
    QTest::newRow("no magic") << QByteArray::fromStdString("XXXX" + good.substr(4)) << "a";
    // The strings cut off: the entries that point past the end go.
    QTest::newRow("strings cut off") << QByteArray::fromStdString(good.substr(0, good.size() - 3)) << "A";
    std::string counted = good;
    counted[8] = '\xff', counted[9] = '\xff', counted[10] = '\xff', counted[11] = '\x7f';
    QTest::newRow("more entries than bytes") << QByteArray::fromStdString(counted) << "a";
}

void TestGettextCatalog::takesNothingFromBytesThatAreNoCatalog()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kept);
    const GettextCatalog catalog = GettextCatalog::parse(bytes.toStdString());
    QCOMPARE(QString::fromStdString(catalog.translate("a")), kept);
    QCOMPARE(catalog.translate("b"), std::string("b"));
}

// What the editor finds where Debian's xkb-data puts it.
void TestGettextCatalog::debianShipsTheLayoutDescriptions()
{
    GettextCatalog german;
    QVERIFY(german.load(gettextCatalogPath("/usr/share/locale", "de", "xkeyboard-config")));
    const std::string translated = german.translate("German (no dead keys)");
    QVERIFY2(translated != "German (no dead keys)" && translated.find("Deutsch") == 0, translated.c_str());
    GettextCatalog none;
    QVERIFY(!none.load(gettextCatalogPath("/usr/share/locale", "xx-none", "xkeyboard-config")));
    QVERIFY(none.empty());
}

QTEST_APPLESS_MAIN(TestGettextCatalog)
#include "tst_gettext_catalog.moc"

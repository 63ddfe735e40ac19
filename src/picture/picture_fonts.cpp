#include "picture_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>

namespace morva {

QFont pictureFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QGuiApplication::font());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

namespace {
struct ScriptFonts {
    QLocale::Script script;
    QFontDatabase::WritingSystem system;
    const char *preferred; // the family name part that marks the regional variant ("JP")
};

// Writing systems whose letters the usual Latin desktop fonts lack.
constexpr ScriptFonts kScripts[] = {
    {QLocale::JapaneseScript, QFontDatabase::Japanese, "JP"},
    {QLocale::SimplifiedHanScript, QFontDatabase::SimplifiedChinese, "SC"},
    {QLocale::TraditionalHanScript, QFontDatabase::TraditionalChinese, "TC"},
    {QLocale::KoreanScript, QFontDatabase::Korean, "KR"},
    {QLocale::ArabicScript, QFontDatabase::Arabic, ""},
    {QLocale::HebrewScript, QFontDatabase::Hebrew, ""},
    {QLocale::ThaiScript, QFontDatabase::Thai, ""},
    {QLocale::KhmerScript, QFontDatabase::Khmer, ""},
    {QLocale::DevanagariScript, QFontDatabase::Devanagari, ""},
};
} // namespace

bool fontForLocale(QFont &font, const std::string &locale, const std::function<void()> &beforeLookup)
{
    const QLocale::Script script = QLocale(QString::fromStdString(locale)).script();
    const ScriptFonts *entry = nullptr;
    for (const ScriptFonts &s : kScripts)
        if (s.script == script)
            entry = &s;
    if (!entry)
        return true; // Latin, Greek, Cyrillic: the desktop's font has them
    if (beforeLookup)
        beforeLookup();
    const QStringList families = QFontDatabase::families(entry->system);
    if (families.isEmpty())
        return false;
    // Han letters are drawn differently in Japan, China and Korea: take the
    // family made for the language where there is one, and a sans serif
    // face like the rest of the interface.
    auto score = [entry](const QString &family) {
        const QStringList words = family.split(' ');
        return (*entry->preferred && words.contains(QLatin1String(entry->preferred)) ? 4 : 0)
             + (words.contains(QLatin1String("Serif")) || words.contains(QLatin1String("Mono")) ? 0 : 2)
             + (words.contains(QLatin1String("Sans")) ? 1 : 0);
    };
    QString chosen = families.first();
    for (const QString &family : families)
        if (score(family) > score(chosen))
            chosen = family;
    QStringList order = font.families();
    if (order.isEmpty())
        order << font.family();
    if (!order.contains(chosen))
        order << chosen;
    font.setFamilies(order);
    return true;
}

} // namespace morva

/*
 * Reads and writes keyboard-layout editor JSON, where positions are relative: a key states only
 * how it departs from where the previous one left off. readKle tries the bytes as strict JSON,
 * falls back to kleStrictJson, and hands the array to KleReader, which keeps a running position
 * and adds up absolute keys. writeKle goes the other way, tracking the position a reader would
 * have reached and writing just the differences. It keeps the name, position, size and four corner
 * legends of the keys.
 */
#include "kle_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace morva {

namespace {

// Where the editor's legends go, by its alignment (property "a", 0 to 7):
// for each place in the text, the place on the key; -1 for one it drops.
constexpr int kLegendPlaces[8][12] = {
    {0, 6, 2, 8, 9, 11, 3, 5, 1, 4, 7, 10},       // 0: nothing centred
    {1, 7, -1, -1, 9, 11, 4, -1, -1, -1, -1, 10}, // 1: centred across
    {3, -1, 5, -1, 9, 11, -1, -1, 4, -1, -1, 10}, // 2: centred down
    {4, -1, -1, -1, 9, 11, -1, -1, -1, -1, -1, 10},
    {0, 6, 2, 8, 10, -1, 3, 5, 1, 4, 7, -1},      // 4: front legends centred (the default)
    {1, 7, -1, -1, 10, -1, 4, -1, -1, -1, -1, -1},
    {3, -1, 5, -1, 10, -1, -1, -1, 4, -1, -1, -1},
    {4, -1, -1, -1, 10, -1, -1, -1, -1, -1, -1, -1},
};
// In force until a row gives an "a". writeKle names no alignment, so its order of legends depends
// on this value.
constexpr int kDefaultAlignment = 4;

// The cast matters because isalpha is undefined for negative char values, which bytes of UTF-8
// text can be. A digit cannot start a word, so numbers are not taken for property names.
bool identifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool identifierPart(char c) { return identifierStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Rows and the keyboard's object, as the downloaded form has them.
bool isKleArray(const QJsonDocument &doc)
{
    if (!doc.isArray())
        return false;
    // Elements that are strings mean a single row without its outer brackets, such as ["A","B"]:
    // valid JSON, but refused here so that the caller adds them. An empty array passes.
    for (const QJsonValue &element : doc.array()) {
        if (!element.isArray() && !element.isObject())
            return false;
    }
    return true;
}

// Walks the rows with m_current as the state of the next key: properties() changes it, key()
// stores a copy and moves it on. The rows must have passed isKleArray, since read() takes whatever
// is not an object for an array. On failure the keys read so far stay in m_out.
class KleReader {
public:
    explicit KleReader(KleKeyboard &out) : m_out(out) {}
    bool read(const QJsonArray &rows, std::string &error);

private:
    bool properties(const QJsonObject &p, bool firstInRow);
    void key(const QString &legends);

    KleKeyboard &m_out;
    KleKey m_current;
    double m_w2 = 0, m_h2 = 0; // 0: as wide and high as the key
    int m_alignment = kDefaultAlignment;
    std::string m_error;
};

bool KleReader::properties(const QJsonObject &p, bool firstInRow)
{
    const bool rotation = p.contains("r") || p.contains("rx") || p.contains("ry");
    if (rotation && !firstInRow) {
        m_error = "a rotation is given before the first key of its row only";
        return false;
    }
    if (p.contains("r"))
        m_current.r = p.value("r").toDouble();
    if (p.contains("rx"))
        m_current.rx = p.value("rx").toDouble();
    if (p.contains("ry"))
        m_current.ry = p.value("ry").toDouble();
    if (rotation) {
        // A rotated cluster is placed from its rotation's origin.
        m_current.x = m_current.rx;
        // This has to come before "x" and "y" are added below, which then count from the origin:
        // rx 4 with x 0.5 puts the key at 4.5.
        m_current.y = m_current.ry;
    }
    if (p.contains("a")) {
        // A value that is missing its number, or is not whole, becomes -1 and is refused too; the
        // value indexes kLegendPlaces, so it must stay within 0 to 7.
        const int a = p.value("a").toInt(-1);
        if (a < 0 || a > 7) {
            m_error = "the alignment \"a\" is a number from 0 to 7";
            return false;
        }
        m_alignment = a;
    }
    m_current.x += p.value("x").toDouble();
    m_current.y += p.value("y").toDouble();
    // Setting the width also resets the second width, so "w2" has to be handled later to win:
    // {"w": 1.25, "w2": 1.5} gives 1.25 and 1.5 whatever their order in the text.
    if (p.contains("w"))
        m_current.w = m_w2 = p.value("w").toDouble();
    if (p.contains("h"))
        m_current.h = m_h2 = p.value("h").toDouble();
    if (p.contains("x2"))
        m_current.x2 = p.value("x2").toDouble();
    if (p.contains("y2"))
        m_current.y2 = p.value("y2").toDouble();
    if (p.contains("w2"))
        m_w2 = p.value("w2").toDouble();
    if (p.contains("h2"))
        m_h2 = p.value("h2").toDouble();
    if (p.contains("l"))
        m_current.stepped = p.value("l").toBool();
    if (p.contains("d"))
        m_current.decal = p.value("d").toBool();
    if (p.contains("g"))
        m_current.ghost = p.value("g").toBool();
    return true;
}

void KleReader::key(const QString &legends)
{
    KleKey key = m_current;
    key.w2 = m_w2 != 0 ? m_w2 : key.w;
    key.h2 = m_h2 != 0 ? m_h2 : key.h;
    const QStringList texts = legends.split('\n');
    for (qsizetype i = 0; i < texts.size() && i < 12; ++i) {
        const int place = kLegendPlaces[m_alignment][i];
        // An empty line leaves its place blank but still counts, so the legends after it keep
        // their places.
        if (place >= 0 && !texts[i].isEmpty())
            key.legends[static_cast<size_t>(place)] = texts[i];
    }
    m_out.keys.push_back(key);
    // What the next key starts from.
    m_current.x += m_current.w;
    // Size, second rectangle, stepped and decal hold for one key only, while rotation, ghost and
    // the alignment carry on to later keys. The x step above must use the width before it is
    // reset: a key 1.5 wide at 0 puts the next at 1.5.
    m_current.w = m_current.h = 1;
    m_current.x2 = m_current.y2 = 0;
    m_w2 = m_h2 = 0;
    m_current.stepped = m_current.decal = false;
}

bool KleReader::read(const QJsonArray &rows, std::string &error)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonValue row = rows[r];
        if (row.isObject()) {
            if (r != 0) {
                error = "the keyboard's own properties come before its first row";
                return false;
            }
            m_out.name = row.toObject().value("name").toString();
            // Skips the step down at the end of the loop, so the first row of keys still stands at
            // y 0.
            continue;
        }
        const QJsonArray items = row.toArray();
        for (qsizetype k = 0; k < items.size(); ++k) {
            const QJsonValue item = items[k];
            if (item.isString()) {
                key(item.toString());
            } else if (!item.isObject() || !properties(item.toObject(), k == 0)) {
                error = "row " + std::to_string(r + 1) + ", item " + std::to_string(k + 1) + ": "
                        + (m_error.empty() ? "neither a key's legends nor its properties" : m_error);
                return false;
            }
        }
        m_current.y += 1;
        // Each row starts again at the rotation origin, which is 0 until an "rx" is given.
        m_current.x = m_current.rx;
    }
    return true;
}

// A number as the editor writes it: no trailing zeros.
QJsonValue number(double value)
{
    // Three decimals hide floating-point residue from the subtractions in writeKle:
    // 0.30000000000000004 becomes 0.3. Whole values go out as integers, and the 1e15 limit keeps
    // the cast within qint64.
    const double rounded = std::round(value * 1000) / 1000;
    const bool whole = rounded == std::floor(rounded) && std::fabs(rounded) < 1e15;
    return whole ? QJsonValue(static_cast<qint64>(rounded)) : QJsonValue(rounded);
}

} // namespace

std::string kleStrictJson(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            // A string, escapes and all.
            size_t end = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. That step can pass the end of an unterminated string, hence the clamp below.
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        if (identifierStart(c)) {
            size_t end = i;
            while (end < text.size() && identifierPart(text[end]))
                ++end;
            size_t next = end;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            const std::string word = text.substr(i, end - i);
            // Only a word followed by a colon is quoted, so true and false stay bare: {d:true}
            // becomes {"d":true}.
            out += next < text.size() && text[next] == ':' ? "\"" + word + "\"" : word;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    // Brackets are added only when the text does not already parse as rows. Text that is broken
    // for another reason gets them as well, and readKle then reports the parse error.
    if (isKleArray(QJsonDocument::fromJson(QByteArray::fromStdString(out))))
        return out;
    return "[" + out + "]";
}

bool readKle(const std::string &bytes, KleKeyboard &out, std::string &error)
{
    std::string text = bytes.compare(0, 3, "\xef\xbb\xbf") == 0 ? bytes.substr(3) : bytes;
    QJsonParseError parsed;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parsed);
    if (!isKleArray(doc)) {
        // The raw data form, or no form at all.
        doc = QJsonDocument::fromJson(QByteArray::fromStdString(kleStrictJson(text)), &parsed);
        if (parsed.error != QJsonParseError::NoError) {
            error = "it is not keyboard-layout editor JSON: " + parsed.errorString().toStdString() + " at character "
                    + std::to_string(parsed.offset);
            return false;
        }
        if (!isKleArray(doc)) {
            error = "it is not keyboard-layout editor JSON: rows of keys are arrays";
            return false;
        }
    }
    // Cleared only once the text is known to be rows, so the failures above leave the caller's
    // keyboard untouched.
    out = KleKeyboard();
    return KleReader(out).read(doc.array(), error);
}

std::string writeKle(const KleKeyboard &keyboard)
{
    // A row for each height the keys stand at, in the order given; the
    // editor's rows go down one unit each, so a row further down says how far.
    std::vector<std::vector<const KleKey *>> rows;
    for (const KleKey &key : keyboard.keys) {
        // Only neighbouring keys are compared, and exactly, so the caller's order decides the
        // rows. A row is never left empty, which makes front() valid here and below.
        if (rows.empty() || rows.back().front()->y != key.y)
            rows.emplace_back();
        rows.back().push_back(&key);
    }
    QStringList lines;
    QJsonObject own;
    own.insert("name", keyboard.name);
    // Cuts the array's brackets off, leaving the object as the first line of the outer array.
    lines << QString::fromUtf8(QJsonDocument(QJsonArray{own}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    double y = 0;
    for (const auto &row : rows) {
        QJsonArray items;
        double x = 0;
        for (const KleKey *key : row) {
            QJsonObject p;
            // The keys of a row share one y, so the first speaks for all. After a row at 0 a
            // reader stands at 1, and a row at 1.5 therefore writes "y": 0.5.
            if (key == row.front() && key->y != y)
                p.insert("y", number(key->y - y));
            if (key->x != x)
                p.insert("x", number(key->x - x));
            if (key->w != 1)
                p.insert("w", number(key->w));
            if (key->h != 1)
                p.insert("h", number(key->h));
            if (!p.isEmpty())
                items.append(p);
            // Top left, bottom left, top right, bottom right: the first
            // four places of the default alignment.
            QStringList texts{key->legends[KleTopLeft], key->legends[KleBottomLeft], key->legends[KleTopRight],
                              key->legends[KleBottomRight]};
            // Only trailing blanks go; one in the middle must stay to hold its place. A key with
            // just a bottom left "a" is written "\na", and one without legends as an empty string,
            // which still counts as a key.
            while (!texts.isEmpty() && texts.back().isEmpty())
                texts.removeLast();
            items.append(texts.join('\n'));
            x = key->x + key->w;
        }
        lines << QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
        y = row.front()->y + 1;
    }
    return ("[\n" + lines.join(",\n") + "\n]\n").toStdString();
}

} // namespace morva

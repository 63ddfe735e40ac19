#include "keysym_words.h"

#include "app/keysym_table.h"
#include "app/morva_app.h"
#include "keymap/keysym_names.h"
#include "platform/key_name_words.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace morva {

namespace {
// The accent of a dead key in the bundle's words; a dead key it does not
// list ("dead_a") by its name without the prefix.
std::string accentWords(const CMorvaApp &app, const std::string &deadName)
{
    const std::string words = keyNameWord(app.text(sid::DeadKeyWords), deadName);
    if (words != deadName)
        return words;
    std::string plain = deadName.substr(deadName.find('_') + 1);
    for (char &c : plain)
        c = c == '_' ? ' ' : c;
    return plain;
}
} // namespace

QString spokenKeysym(const CMorvaApp &app, uint32_t keysym, const std::string &name)
{
    const QString asNamed = QString::fromLocal8Bit(name);
    if (keysym == 0 || name == "NoSymbol")
        return asNamed;
    for (const DeadKey &dead : deadKeys()) {
        if (dead.keysym == keysym) {
            // The name the binding gives, where it is one of the keysym's.
            const std::string deadName = name.rfind("dead_", 0) == 0 ? name : dead.name;
            return QString::fromLocal8Bit(formatInserts(app.text(sid::DeadKeyDescription), {accentWords(app, deadName)}));
        }
    }
    const char32_t character = keysymCharacter(keysym);
    if (character == 0 || !QChar::isPrint(character) || QChar::isSpace(character))
        return asNamed;
    return QString::fromUcs4(&character, 1);
}

QString spokenKeysym(const CMorvaApp &app, const std::string &valueText, const std::string &name)
{
    return spokenKeysym(app, keysymValue(valueText), name);
}

QString charsetWord(const CMorvaApp &app, const std::string &set)
{
    return QString::fromLocal8Bit(keyNameWord(app.text(sid::CharacterSetWords), set));
}

} // namespace morva

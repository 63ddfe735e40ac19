#include "macro_key_words.h"

#include "document/morva_doc.h"
#include "view/widgets/key_words.h"

#include <map>

namespace morva {

QStringList macroKeyWords(const CMorvaApp &app, const CMorvaDoc &doc)
{
    std::map<std::string, int> keysOfName;
    for (const auto &key : doc.keys())
        ++keysOfName[key.m_keyName];
    QStringList words;
    for (const auto &key : doc.keys()) {
        const QString word = keyWord(app, key.m_keyName);
        words << (keysOfName[key.m_keyName] > 1 ? keyWithScanCode(app, word, key.m_scanCode) : word);
    }
    return words;
}

QString macroKeyWord(const CMorvaApp &app, const CMorvaDoc &doc, int scanCode)
{
    const QStringList words = macroKeyWords(app, doc);
    for (size_t i = 0; i < doc.keys().size(); ++i) {
        if (doc.keys()[i].m_scanCode == scanCode)
            return words[static_cast<qsizetype>(i)];
    }
    return QString();
}

} // namespace morva

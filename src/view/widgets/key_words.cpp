/*
 * Builds the shown strings from the bundle's texts, which arrive as bytes in the locale's encoding
 * and are converted here. A key title is made in steps: the prefix and the translated name are
 * joined, and the result becomes an insert beside the scan code.
 */
#include "key_words.h"

#include "app/morva_app.h"
#include "binding/scan_code.h"
#include "binding/xsym.h"
#include "compose/compose_records.h"
#include "platform/key_name_words.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "view/widgets/modifier_words.h"

#include <QStringList>

namespace morva {


QString keyWord(const CMorvaApp &app, const std::string &keyName)
{
    return QString::fromLocal8Bit(keyNameWord(app.text(sid::KeyNameWords), keyName));
}

QString keyTextModifierWord(const CMorvaApp &app, const std::string &keyText)
{
    // The first letter decides: in "S1E" it is the S. An empty text is caught before keyText[0] is
    // read and ends as None, as does a letter with a negative answer.
    const int modifier = keyText.empty() ? -1 : sequenceModifierOfLetter(keyText[0]);
    return modifierWord(app, modifier >= 0 ? modifier : ModNone);
}

QString sequenceWords(const CMorvaApp &app, const std::string &keyText, const CWcomp &record)
{
    return keyTextModifierWord(app, keyText) + " [" + keyWord(app, record.m_firstKeyName) + "] + ["
           + keyWord(app, record.m_secondKeyName) + "]";
}

QString keyWithScanCode(const CMorvaApp &app, const QString &name, int scanCode)
{
    return QString::fromLocal8Bit(
        formatInserts(app.text(sid::KeysymDialogTitle), {name.toLocal8Bit().toStdString(), scanCodeShown(scanCode)}));
}

QString keyTitle(const CMorvaApp &app, const std::string &keyName, int scanCode)
{
    return keyWithScanCode(app, QString::fromLocal8Bit(app.text(sid::KeyPrefix)) + keyWord(app, keyName), scanCode);
}

} // namespace morva

/*
 * Maps modifier numbers to the bundle's texts, with the format's own names as a fallback, and
 * joins the words of a binding's modifiers with blanks.
 */
#include "modifier_words.h"
#include "view/widgets/mnemonic_text.h"

#include "app/morva_app.h"
#include "binding/xsym.h"
#include "platform/string_ids.h"

namespace morva {

QString modifierWord(const CMorvaApp &app, int modifier)
{
    int id = sid::NoneRadio;
    switch (modifier) {
    case ModNone: id = sid::NoneRadio; break;
    case ModRepeat: id = sid::RepeatBox; break;
    case ModShift: id = sid::ShiftBox; break;
    case ModLock: id = sid::LockBox; break;
    case ModControl: id = sid::ControlBox; break;
    // The remaining modifiers and their text ids run in parallel: ModMod1 + 2 takes text Mod1Box +
    // 2. Both runs must keep the same order.
    default: id = sid::Mod1Box + (modifier - ModMod1); break;
    }
    // The bundle's check box and radio texts, without their mnemonics.
    QString word = withoutMnemonic(QString::fromLocal8Bit(app.text(id)));
    // The fallback indexes the table directly, so modifier must be a valid index into it.
    return word.isEmpty() ? QString::fromLatin1(kModifierNames[static_cast<size_t>(modifier)].name) : word;
}

QString modifierWords(const CMorvaApp &app, const CXsym &binding)
{
    QStringList words;
    for (int m = ModRepeat; m < kModifierCount; ++m) {
        if (binding.isSet(m))
            words << modifierWord(app, m);
    }
    return words.isEmpty() ? modifierWord(app, ModNone) : words.join(' ');
}

} // namespace morva

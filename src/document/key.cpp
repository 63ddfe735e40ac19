/*
 * Puts a key's modifiers into words and finds a name to show for a scan code. Both modifier
 * methods give the same read-out, but the second may also change the binding. KeyNamer falls back
 * to the scan code's text, and one flag shared by the whole process decides whether the user is
 * told.
 */
#include "key.h"

#include "platform/key_names.h"
#include "platform/message_service.h"
#include "platform/string_ids.h"


namespace morva {

namespace {
bool g_toldMissingKeyName = false;
} // namespace

std::string CKeyW::summarizeModifiers() const
{
    std::string text;
    for (int m = ModNone; m <= ModMod4; ++m) {
        if (m_binding.isSet(m))
            text += m_binding.m_modifiers[static_cast<size_t>(m)] + " ";
    }
    if (m_binding.isSet(ModMod5))
        text += m_binding.m_modifiers[ModMod5];
    return text.empty() ? "None " : text;
}

std::string CKeyW::summarizeModifiersMarkingNone()
{
    const std::string text = summarizeModifiers();
    if (!m_binding.isSet(ModNone) && text == "None ")
        m_binding.setModifier(ModNone, true);
    return text;
}

std::string KeyNamer::nameOf(int scanCode) const
{
    std::string name = m_names.keyName(scanCode);
    if (!name.empty())
        return name;
    if (!g_toldMissingKeyName) {
        // Raised before the message shows, so a name looked up while it is open starts no second
        // one.
        g_toldMissingKeyName = true;
        if (m_messages) {
            MessageRequest r = messageById(sid::KeysWithoutNames, MessageIcon::Information);
            r.caption = "Morva";
            r.ownedByMainWindow = false;
            m_messages->show(r);
        }
    }
    return scanCodeText(scanCode);
}

void KeyNamer::resetOnceFlag() { g_toldMissingKeyName = false; }

} // namespace morva

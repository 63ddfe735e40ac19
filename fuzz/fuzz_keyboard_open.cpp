// The whole open of a keyboard: a keyboard file and the layout file it
// names, both from the input. An open either succeeds or fails cleanly; a
// failed open writes nothing. An opened keyboard saves, the saved file opens
// with the same keys, compose sequences, macro bindings and settings, and
// saving it again writes the same bytes.
#include "fuzz_support.h"

#include "platform/file_transaction.h"

#include <cstdlib>
#include <tuple>

using namespace morva;

namespace {
// What an open reads that a save must give back.
auto contentOf(const CMorvaDoc &doc)
{
    std::vector<std::string> keys, compose, macros;
    for (const auto &key : doc.m_keys)
        keys.push_back(scanCodeText(key->m_scanCode) + "=" + key->m_binding.bindingText());
    for (const ComposeList::Entry &e : doc.m_compose)
        compose.push_back(e.keyText + "=" + e.valueText);
    // A binding without a macro name is dropped by the save, as it always was.
    for (const MacroBindingList::Entry &e : doc.m_macroBindings) {
        if (!e.keyText.empty() && !e.macroName.empty())
            macros.push_back(e.keyText + "=" + e.macroName);
    }
    return std::make_tuple(keys, compose, macros, doc.m_name, doc.m_description, doc.m_layoutName,
                           doc.m_localNumLock, doc.m_unlatchedNumLock, doc.m_unlatchedScrollLock,
                           doc.m_unlatchedCapsLock);
}

// The save writes the layout where the keyboard names it: only inside the
// scratch folder.
bool layoutStaysInScratch(const std::string &name)
{
    return !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::Harness *h = new fuzz::Harness;
    auto [keyboard, layout] = fuzz::split(data, size);
    const std::string kbf = h->dir() + "/k.kbf", kbt = h->dir() + "/l.kbt";
    // Keyboards name "l.kbt" unless the input names another file.
    if (keyboard.find("KeyboardLayout") == std::string::npos)
        keyboard = "[main]\nKeyboardLayout=l.kbt\n" + keyboard;
    fuzz::writePlain(kbf, keyboard);
    fuzz::writePlain(kbt, layout);
    CMorvaDoc &doc = *h->app.document();
    doc.m_keyboardPath = kbf;
    bool opened = doc.OnOpenDocument(kbf);
    std::string after;
    readWholeFile(kbf, after);
    if (!opened && after != keyboard)
        std::abort();
    if (!opened || !layoutStaysInScratch(doc.m_layoutName))
        return 0;
    const auto read = contentOf(doc);
    doc.SetModifiedFlag();
    if (!doc.DoSave(kbf))
        return 0; // too many entries, for one: refused with a message
    std::string first, second;
    readWholeFile(kbf, first);
    if (!doc.OnOpenDocument(kbf) || contentOf(doc) != read)
        std::abort();
    doc.SetModifiedFlag();
    if (!doc.DoSave(kbf))
        std::abort();
    readWholeFile(kbf, second);
    if (second != first)
        std::abort();
    return 0;
}

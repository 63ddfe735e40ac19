// The whole open of a keyboard: a keyboard file and the layout file it
// names, both from the input. An open either succeeds or fails cleanly; a
// failed open writes nothing; an opened keyboard saves.
#include "fuzz_support.h"

#include "platform/file_transaction.h"

#include <cstdlib>

using namespace morva;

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
    if (opened)
        doc.DoSave(kbf);
    return 0;
}

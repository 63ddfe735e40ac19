/*
 * Replaces the document with a layout template whose keys are bound from a desktop layout, and
 * tells the user through the message service when the layout fails or keys are left out.
 */
#include "desktop_import.h"

#include "document/morva_doc.h"
#include "keymap/keysym_names.h"
#include "keymap/x_apply.h"
#include "platform/services.h"
#include "platform/string_ids.h"

namespace morva {

bool newFromDesktopLayout(CMorvaDoc &doc, const Services &services, const std::string &layoutTemplate,
                          const XkbLayoutChoice &choice)
{
    // Compiled before the document is touched, so that a failure leaves it as it was.
    XKeyboardState state;
    std::string error;
    if (!compileDesktopLayout(choice, state, error)) {
        // Layout de with variant nodeadkeys is reported as de(nodeadkeys).
        const std::string name = choice.layout + (choice.variant.empty() ? "" : "(" + choice.variant + ")");
        services.messages->show(messageById(sid::DesktopLayoutFailed, MessageIcon::Error, {name, error}));
        return false;
    }
    if (!doc.newFromLayoutTemplate(layoutTemplate))
        return true;
    const std::vector<std::string> leftOut = bindKeysFromState(doc, state, xkbKeysymName);
    if (!leftOut.empty()) {
        std::string list;
        for (const std::string &key : leftOut)
            list += (list.empty() ? "" : ", ") + key;
        services.messages->show(messageById(sid::XSessionKeysLeftOut, MessageIcon::Information, {list}));
    }
    return true;
}

} // namespace morva

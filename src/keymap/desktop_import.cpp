/*
 * Builds a new keyboard from a desktop layout and tells the user what could not come along.
 * desktopLayoutKeys fills the list of the layout's own keys that newFromDesktopLayout takes. The
 * latter compiles the layout, replaces the document, binds its keys from the compiled state, and
 * then shows up to three messages about losses, none of which changes its result.
 */
#include "desktop_import.h"

#include "document/morva_doc.h"
#include "keymap/cap_names.h"
#include "keymap/keysym_names.h"
#include "keymap/x_apply.h"
#include "platform/key_name_words.h"
#include "platform/services.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"

namespace morva {

bool desktopLayoutKeys(const Services &services, const XkbLayoutChoice &choice, std::vector<OwnKey> &own)
{
    std::string error;
    if (ownKeysOf(choice, own, error))
        return true;
    services.messages->show(messageById(sid::DesktopLayoutFailed, MessageIcon::Error, {layoutChoiceName(choice), error}));
    return false;
}

bool newFromDesktopLayout(CMorvaDoc &doc, const Services &services, const std::string &layoutTemplate,
                          const XkbLayoutChoice &choice, const std::vector<OwnKey> &own)
{
    XKeyboardState state;
    std::string error;
    if (!compileDesktopLayout(choice, state, error)) {
        services.messages->show(messageById(sid::DesktopLayoutFailed, MessageIcon::Error, {layoutChoiceName(choice), error}));
        return false;
    }
    // Replaces the document, so it has to wait until the layout has compiled: a failure above
    // leaves the old document as it was. If the template fails, there are no keys to bind and the
    // result is still true.
    if (!doc.newFromLayoutTemplate(layoutTemplate))
        return true;
    const std::vector<std::string> leftOut = bindKeysFromState(doc, state, xkbKeysymName);
    // Without a string table the key's own name is shown.
    auto keyWord = [&services](const std::string &name) {
        return services.strings ? keyNameWord(services.strings->text(sid::KeyNameWords), name) : name;
    };
    if (!leftOut.empty()) {
        std::string list;
        for (const std::string &key : leftOut)
            list += (list.empty() ? "" : ", ") + keyWord(key);
        services.messages->show(messageById(sid::XSessionKeysLeftOut, MessageIcon::Information, {list}));
    }
    // Checked against the template the document now has, so this must come after
    // newFromLayoutTemplate.
    const std::vector<OwnKey> notHeld = keysNotHeld(own, scanCodesOfTemplate(doc.layoutPath()));
    if (!notHeld.empty())
        services.messages->show(messageById(sid::DesktopLayoutKeysNotHeld, MessageIcon::Warning,
                                            {layoutChoiceName(choice), layoutTemplate, ownKeysText(notHeld)}));
    // Needs the document as bindKeysFromState left it, since it looks for what that binding could
    // not hold.
    std::vector<KeyNotCarried> notCarried = keysNotCarried(doc, state);
    nameKeysAsCaps(doc, notCarried, keyWord);
    const std::string lost = keysNotCarriedText(notCarried, xkbKeysymName);
    if (!lost.empty())
        services.messages->show(messageById(sid::DesktopLayoutLevelsNotCarried, MessageIcon::Warning,
                                            {layoutChoiceName(choice), lost}));
    return true;
}

} // namespace morva

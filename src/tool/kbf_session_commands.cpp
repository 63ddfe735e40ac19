// morva-kbf's commands on the X session and the desktop's layouts: apply-x,
// restore-x, import-x, import-xkb.
#include "tool/kbf_commands.h"

#include "keymap/cap_names.h"
#include "keymap/keysym_names.h"
#include "keymap/saved_session_keymap.h"
#include "keymap/template_choice.h"
#include "keymap/typing_check.h"
#include "keymap/x_apply.h"
#include "keymap/xkb_import.h"
#include "platform/key_name_words.h"
#include "platform/printable_text.h"
#include "platform/string_ids.h"
#include "tool/kbf_tool.h"

#include <iostream>

namespace morva {

namespace {

// The session's keyboard state, read from its X server; false with the
// reason said.
bool readSession(std::unique_ptr<XKeyboardServer> &session, XKeyboardState &state)
{
    session = sessionKeyboard();
    if (!session)
        return false;
    std::string error;
    if (!session->read(state, error)) {
        std::cerr << "morva-kbf: " << error << '\n';
        return false;
    }
    return true;
}

// A desktop layout being imported: what the import says of it.
struct DesktopLayoutImport {
    XkbLayoutChoice choice;
    std::vector<OwnKey> ownKeys; // the keys it types otherwise than us
    std::string layoutTemplate;  // the one it needs, where --layout names none
};

// A new keyboard bound from the state. import-xkb reads a desktop layout
// through libxkbcommon where import-x reads the session's keymap; both make
// a new keyboard the same way.
int importKeyboard(const KbfInvocation &run, KbfTool &tool, const XKeyboardState &state, const std::string &origin,
                   const DesktopLayoutImport *desktop = nullptr)
{
    const std::string layout = desktop && !run.has("layout") ? desktop->layoutTemplate + ".kbt" : run.value("layout");
    return writeNewKeyboard(run, tool, run.arguments[0], layout, {}, origin, [&](CMorvaDoc &doc) {
        reportUnmapped(bindKeysFromState(doc, state, xkbKeysymName));
        // Warnings: the keyboard is made all the same.
        if (desktop) {
            const std::vector<OwnKey> notHeld = keysNotHeld(desktop->ownKeys, scanCodesOfTemplate(doc.layoutPath()));
            if (!notHeld.empty())
                tool.messages().show(messageById(sid::DesktopLayoutKeysNotHeld, MessageIcon::Warning,
                                                 {layoutChoiceName(desktop->choice), doc.layoutName(), ownKeysText(notHeld)}));
        }
        std::vector<KeyNotCarried> lost = keysNotCarried(doc, state);
        nameKeysAsCaps(doc, lost, [](const std::string &name) { return name; });
        const std::string notCarried = keysNotCarriedText(lost, xkbKeysymName);
        if (!notCarried.empty())
            tool.messages().show(desktop ? messageById(sid::DesktopLayoutLevelsNotCarried, MessageIcon::Warning,
                                                       {layoutChoiceName(desktop->choice), notCarried})
                                         : messageById(sid::XSessionLevelsNotCarried, MessageIcon::Warning, {notCarried}));
        return true;
    });
}

} // namespace

int applyXCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    std::unique_ptr<XKeyboardServer> session;
    XKeyboardState sessionState;
    if (!readSession(session, sessionState))
        return 1;
    const std::string &path = run.arguments[0];
    if (!tool.open(path, true))
        return 1;
    // --force: a keyboard that would lock the user out is applied all the same.
    const XKeymap map = xKeymapOf(tool.doc());
    const XKeyboardState next = stateWithKeymap(sessionState, map);
    const TypingKeys typing = typingKeysOf(next);
    if (!typing.complete() && !run.has("force")) {
        const std::string words = tool.app().text(sid::KeyNameWords);
        const std::string missing =
            missingTypingText(typing, [&words](const std::string &key) { return keyNameWord(words, key); });
        tool.messages().show(messageById(sid::XApplyRefusedCannotType, MessageIcon::Error, {path, missing}));
        return 1;
    }
    // The keymap from before is kept for restore-x and the editor.
    SavedSessionKeymap saved(*session);
    std::string error;
    if (!applySessionKeymap(*session, sessionState, next, saved, error)) {
        std::cerr << "morva-kbf: " << error << '\n';
        return 1;
    }
    reportUnmapped(map.unmapped);
    return 0;
}

int restoreXCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    std::unique_ptr<XKeyboardServer> session = sessionKeyboard();
    if (!session)
        return 1;
    SavedSessionKeymap saved(*session);
    const std::optional<XKeyboardState> before = saved.read();
    if (!before) {
        tool.messages().show(messageById(sid::XSessionNothingToRestore, MessageIcon::Error));
        return 1;
    }
    std::string error;
    if (!session->write(*before, error)) {
        tool.messages().show(messageById(sid::XSessionRestoreFailed, MessageIcon::Error, {error}));
        return 1;
    }
    saved.forget();
    tool.messages().show(messageById(sid::StatusSessionRestored, MessageIcon::Information));
    return 0;
}

int importXCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    std::unique_ptr<XKeyboardServer> session;
    XKeyboardState sessionState;
    if (!readSession(session, sessionState))
        return 1;
    return importKeyboard(run, tool, sessionState, "The keymap of an X session");
}

int importXkbCommand(const KbfInvocation &run)
{
    KbfTool tool(run);
    DesktopLayoutImport desktop{{run.value("xkb-layout"), run.value("xkb-variant"), run.value("xkb-options")}, {}, {}};
    XKeyboardState state;
    std::string error;
    if (!compileDesktopLayout(desktop.choice, state, error) || !ownKeysOf(desktop.choice, desktop.ownKeys, error)) {
        std::cerr << "morva-kbf: " << error << '\n';
        return 1;
    }
    // Without --layout, the layout template the layout needs, said.
    if (!run.has("layout")) {
        const std::string &folder = tool.app().m_keyboardDir;
        desktop.layoutTemplate = neededTemplate(desktop.ownKeys, folder);
        if (desktop.layoutTemplate.empty()) {
            std::cerr << "morva-kbf: " << printableText(folder) << " has no layout template (.kbt); name one with --layout\n";
            return 1;
        }
        tool.messages().show(messageById(sid::DesktopLayoutTemplateChosen, MessageIcon::Information,
                                         {layoutChoiceName(desktop.choice), desktop.layoutTemplate}));
    }
    return importKeyboard(run, tool, state, "The desktop layout " + layoutChoiceName(desktop.choice), &desktop);
}

} // namespace morva

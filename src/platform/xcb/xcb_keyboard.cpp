/*
 * Opens one connection to the X display at construction and moves whole keyboard states over it.
 * When that fails, m_connection stays null, and read and write then return the stored reason
 * without sending a request. write takes a snapshot through read, applies the new state through
 * set, and after a refusal uses the same two methods to restore the snapshot and verify it. The
 * order inside set matters: keys are freed before the core rows are written, and the XKB
 * description goes last so that it overrides what the server derived from those rows.
 */
#include "xcb_keyboard.h"

#include "xcb_reply.h"
#include "xcb_xkb_keys.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace morva {

XcbKeyboardServer::XcbKeyboardServer()
{
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    // Tested before DISPLAY, since a Wayland session may set both. A variable that is set but
    // empty counts as unset, here and below.
    if (wayland && *wayland) {
        m_problem = XSessionProblem::Wayland;
        m_unavailable = "the session runs on Wayland, which has no X keymap to set";
        return;
    }
    if (!display || !*display) {
        m_problem = XSessionProblem::NoDisplay;
        m_unavailable = "there is no X display (DISPLAY is not set)";
        return;
    }
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, so the error has to be asked for
    // and the object still released.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_problem = XSessionProblem::Unreachable;
        m_unavailable = std::string("the X display ") + display + " cannot be reached";
        return;
    }
    m_xkb = useXkb(m_connection);
    m_display = display;
}

XcbKeyboardServer::~XcbKeyboardServer()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XcbKeyboardServer::read(XKeyboardState &state, std::string &error)
{
    if (!m_connection) {
        error = m_unavailable;
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // Starts from defaults, so the modifier lists don't pile up when a caller reuses a state, and
    // freshKeys comes back empty.
    state = XKeyboardState();
    state.minKeycode = setup->min_keycode;
    state.maxKeycode = setup->max_keycode;
    // X keycodes start at 8 or higher, so the count is at most 255 - 8 + 1 = 248 and fits the byte
    // the request takes.
    const uint8_t count = static_cast<uint8_t>(state.maxKeycode - state.minKeycode + 1);
    // Three requests in flight at once: one round trip.
    auto mappingCookie = xcb_get_keyboard_mapping(m_connection, state.minKeycode, count);
    auto modifierCookie = xcb_get_modifier_mapping(m_connection);
    auto controlCookie = xcb_get_keyboard_control(m_connection);
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(m_connection, mappingCookie, nullptr));
    XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(xcb_get_modifier_mapping_reply(m_connection, modifierCookie, nullptr));
    XcbReply<xcb_get_keyboard_control_reply_t> control(xcb_get_keyboard_control_reply(m_connection, controlCookie, nullptr));
    if (!mapping || !modifiers || !control) {
        error = "the X server did not answer for its keyboard";
        return false;
    }
    state.keysymsPerKeycode = mapping->keysyms_per_keycode;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    state.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    for (int m = 0; m < 8; ++m) {
        for (int i = 0; i < modifiers->keycodes_per_modifier; ++i) {
            // One row per modifier, padded with zeros. With 4 keycodes per modifier, Control (m =
            // 2) occupies codes[8] to codes[11].
            const xcb_keycode_t code = codes[m * modifiers->keycodes_per_modifier + i];
            if (code)
                state.modifiers[static_cast<size_t>(m)].push_back(code);
        }
    }
    // One bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
    for (int k = 0; k < 256; ++k)
        state.autoRepeat[static_cast<size_t>(k)] = (control->auto_repeats[k / 8] >> (k % 8)) & 1;
    return !m_xkb || readXkbKeys(m_connection, state.xkbKeys, error);
}

bool XcbKeyboardServer::write(const XKeyboardState &state, std::string &error)
{
    if (!m_connection) {
        error = m_unavailable;
        return false;
    }
    // Serves both as the base for set's repeat comparison and as the snapshot to return to, so
    // nothing is written if it can't be read.
    XKeyboardState current;
    if (!read(current, error))
        return false;
    if (set(state, current, error))
        return true;
    // Refused part way (a modifier map with a key on two modifiers, say):
    // the rows, modifiers, repeat and XKB keys as they were, and checked.
    XKeyboardState half, after;
    // Failures while restoring go here, so that error keeps the reason for the first refusal.
    std::string ignored;
    // If nothing had changed yet, no restoring is needed. Otherwise the snapshot is set over half,
    // the state just read, so that only the repeat flags already altered are sent back, and a
    // fresh read must equal the snapshot.
    const bool asItWas = read(half, ignored)
                         && (half == current
                             || (set(current, half, ignored) && read(after, ignored) && after == current));
    error += asItWas ? "; the keymap is as it was" : "; the keymap could not be put back as it was";
    return false;
}

bool XcbKeyboardServer::set(const XKeyboardState &state, const XKeyboardState &current, std::string &error)
{
    const uint8_t count = static_cast<uint8_t>(state.maxKeycode - state.minKeycode + 1);
    // The request sends count * keysymsPerKeycode keysyms straight from the vector, so a shorter
    // one would be read past its end.
    if (state.keysymsPerKeycode == 0 || state.keysyms.size() != size_t(count) * state.keysymsPerKeycode) {
        error = "the keyboard mapping to set is incomplete";
        return false;
    }
    if (m_xkb && state.freshKeys.any() && !clearExplicitComponents(m_connection, state.freshKeys, error))
        return false;
    XcbReply<xcb_generic_error_t> refused(xcb_request_check(
        m_connection, xcb_change_keyboard_mapping_checked(m_connection, count, state.minKeycode, state.keysymsPerKeycode,
                                                          state.keysyms.data())));
    if (refused) {
        error = "the X server refused the keyboard mapping (error " + std::to_string(refused->error_code) + ")";
        return false;
    }

    // Rows must be equally long, so the longest list sets the width and zeros fill the rest. With
    // a width of 2, Mod1 (m = 3) starts at codes[6]. The minimum of 1 keeps the array non-empty
    // when no modifier has a key.
    size_t perModifier = 1;
    for (const auto &codes : state.modifiers)
        perModifier = std::max(perModifier, codes.size());
    std::vector<xcb_keycode_t> codes(perModifier * 8, 0);
    for (size_t m = 0; m < 8; ++m)
        for (size_t i = 0; i < state.modifiers[m].size(); ++i)
            codes[m * perModifier + i] = state.modifiers[m][i];
    // The server refuses a new modifier map while a key of the old or the
    // new one is held ("busy"): ask again for a moment.
    for (int attempt = 0;; ++attempt) {
        XcbReply<xcb_set_modifier_mapping_reply_t> set(xcb_set_modifier_mapping_reply(
            m_connection, xcb_set_modifier_mapping(m_connection, static_cast<uint8_t>(perModifier), codes.data()), nullptr));
        if (set && set->status == XCB_MAPPING_STATUS_SUCCESS)
            break;
        // Only "busy" is worth repeating. 50 pauses of 20 ms give the user about a second to let
        // go of the key.
        if (!set || set->status != XCB_MAPPING_STATUS_BUSY || attempt == 50) {
            error = set && set->status == XCB_MAPPING_STATUS_BUSY ? "a modifier key is held down"
                                                                  : "the X server refused the modifier map";
            return false;
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    for (int k = state.minKeycode; k <= state.maxKeycode; ++k) {
        if (state.autoRepeat[static_cast<size_t>(k)] == current.autoRepeat[static_cast<size_t>(k)])
            continue;
        // Values follow the order of the mask bits: the key first, then its mode. Without the key,
        // the mode would apply to the whole keyboard.
        const uint32_t values[2] = {static_cast<uint32_t>(k), state.autoRepeat[static_cast<size_t>(k)]
                                                                   ? uint32_t(XCB_AUTO_REPEAT_MODE_ON)
                                                                   : uint32_t(XCB_AUTO_REPEAT_MODE_OFF)};
        xcb_change_keyboard_control(m_connection, XCB_KB_KEY | XCB_KB_AUTO_REPEAT_MODE, values);
    }
    if (m_xkb && !state.xkbKeys.empty() && !writeXkbKeys(m_connection, state.xkbKeys, error))
        return false;
    // A round trip: every request above has reached the server.
    XcbReply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (!sync || xcb_connection_has_error(m_connection)) {
        error = "the X server closed the connection";
        return false;
    }
    return true;
}

} // namespace morva

#pragma once
// The X server's keyboard through xcb, on a connection of its own to
// $DISPLAY (the editor and morva-kbf alike). A Wayland session is not used
// even where it runs an X server for older programs: that server's keymap
// is not the session's.
#include "platform/x_keyboard.h"

struct xcb_connection_t;

namespace morva {

class XcbKeyboardServer : public XKeyboardServer {
public:
    XcbKeyboardServer();
    ~XcbKeyboardServer() override;
    XSessionProblem problem() const override { return m_problem; }
    std::string unavailableReason() const override { return m_unavailable; }
    bool read(XKeyboardState &state, std::string &error) override;
    bool write(const XKeyboardState &state, std::string &error) override;
    std::string displayName() const override { return m_display; }

private:
    // Sets state over current, the keymap as it is; stops at the first
    // request the server refuses.
    bool set(const XKeyboardState &state, const XKeyboardState &current, std::string &error);
    xcb_connection_t *m_connection = nullptr;
    XSessionProblem m_problem = XSessionProblem::None;
    std::string m_unavailable;
    std::string m_display;
    bool m_xkb = false;
};

} // namespace morva

#pragma once
// The X server's keyboard through xcb, on a connection of its own to
// $DISPLAY (the editor and morva-kbf alike).
#include "platform/x_keyboard.h"

struct xcb_connection_t;

namespace morva {

class XcbKeyboardServer : public XKeyboardServer {
public:
    XcbKeyboardServer();
    ~XcbKeyboardServer() override;
    std::string unavailableReason() const override { return m_unavailable; }
    bool read(XKeyboardState &state, std::string &error) override;
    bool write(const XKeyboardState &state, std::string &error) override;

private:
    xcb_connection_t *m_connection = nullptr;
    std::string m_unavailable;
    bool m_xkb = false;
};

} // namespace morva

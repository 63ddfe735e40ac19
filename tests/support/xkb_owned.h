#pragma once
// libxkbcommon's objects as the tests hold them: Owned<xkb_keymap> and its
// kin give their reference back when they go.
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace morva::test {

struct XkbDeleter {
    void operator()(xkb_context *c) const { xkb_context_unref(c); }
    void operator()(xkb_keymap *k) const { xkb_keymap_unref(k); }
    void operator()(xkb_state *s) const { xkb_state_unref(s); }
    void operator()(xkb_compose_table *t) const { xkb_compose_table_unref(t); }
    void operator()(xkb_compose_state *s) const { xkb_compose_state_unref(s); }
};
template <typename T> using Owned = std::unique_ptr<T, XkbDeleter>;

} // namespace morva::test

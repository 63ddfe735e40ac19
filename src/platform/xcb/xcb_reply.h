#pragma once
// xcb's replies and errors are malloc'ed: held here, freed with free().
#include <cstdlib>
#include <memory>

namespace morva {

struct FreeXcbReply {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

} // namespace morva

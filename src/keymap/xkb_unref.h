#pragma once
// The deleter that hands a libxkbcommon object back with its unref
// function, for a std::unique_ptr that owns one:
//   std::unique_ptr<xkb_context, Unreffing<xkb_context, xkb_context_unref>>
namespace morva {

template <typename T, void (*Unref)(T *)> struct Unreffing {
    void operator()(T *p) const { Unref(p); }
};

} // namespace morva

#pragma once
// Whether this build runs under AddressSanitizer, which checks heap blocks
// only: memory we carve up or map ourselves must then come from the heap,
// one block per object, so that an overflow or a use after free is caught.
namespace morva {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

} // namespace morva

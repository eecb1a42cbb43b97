// Whether this build runs under the address sanitizer, as both compilers
// tell it: gcc defines __SANITIZE_ADDRESS__, clang answers __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define IMAGE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IMAGE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef IMAGE_ADDRESS_SANITIZER
#define IMAGE_ADDRESS_SANITIZER 0
#endif

namespace image {
constexpr bool kAddressSanitizer = IMAGE_ADDRESS_SANITIZER != 0;
}  // namespace image

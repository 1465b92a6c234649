#pragma once

// Which sanitizer the test executable is built with. g++ defines __SANITIZE_ADDRESS__ and
// __SANITIZE_THREAD__; clang answers through __has_feature.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLIMMORA_TESTING_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define GLIMMORA_TESTING_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(GLIMMORA_TESTING_ADDRESS_SANITIZER)
#define GLIMMORA_TESTING_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(GLIMMORA_TESTING_THREAD_SANITIZER)
#define GLIMMORA_TESTING_THREAD_SANITIZER 1
#endif

namespace Zelbor {
namespace Testing {

#if defined(GLIMMORA_TESTING_ADDRESS_SANITIZER)
constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

#if defined(GLIMMORA_TESTING_THREAD_SANITIZER)
constexpr bool UNDER_THREAD_SANITIZER = true;
#else
constexpr bool UNDER_THREAD_SANITIZER = false;
#endif

}  // namespace Testing
}  // namespace Zelbor

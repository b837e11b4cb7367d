#pragma once
// What the game was built for, fixed at compile time from the compiler's own target macros (no system
// header).

namespace Platform::BuildTarget {

#if defined(__ANDROID__)
inline constexpr bool kAndroid = true;
#else
inline constexpr bool kAndroid = false;
#endif
// iOS and its simulators: Apple's compilers define this for those targets only.
#if defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
inline constexpr bool kIos = true;
#else
inline constexpr bool kIos = false;
#endif

}  // namespace Platform::BuildTarget

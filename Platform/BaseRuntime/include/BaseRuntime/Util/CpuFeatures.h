#pragma once

namespace Zelbor {
namespace Core {

// Whether the processor runs AVX2 code, asked once; false where the compiler cannot say (kernels built
// for AVX2 exist only on x86-64 with GCC or Clang).
inline bool HasAvx2()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace Core
}  // namespace Zelbor

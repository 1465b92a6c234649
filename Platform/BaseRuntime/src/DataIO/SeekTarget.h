#pragma once

#include <cstdint>
#include <cstdio>

namespace Zelbor {
namespace Core {

// The position a seek of offset from whence (SEEK_SET, SEEK_CUR, SEEK_END) leads to, given the
// current position and the size; -1 when whence is unknown, the sum overflows or it lies before 0,
// or past limit when limit is not negative.
inline std::int64_t SeekTarget(std::int64_t offset, int whence, std::int64_t current, std::int64_t size,
                               std::int64_t limit)
{
    std::int64_t base = 0;
    switch (whence) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = current;
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return -1;
    }
    std::int64_t target = 0;
    if (base < 0 || __builtin_add_overflow(base, offset, &target) || target < 0 ||
        (limit >= 0 && target > limit))
        return -1;
    return target;
}

}  // namespace Core
}  // namespace Zelbor

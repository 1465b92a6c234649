#pragma once

#include <cstdint>

namespace Zelbor {

// The index of a stream in a media container (0 for the first stream).
using Index = std::uint32_t;

}  // namespace Zelbor

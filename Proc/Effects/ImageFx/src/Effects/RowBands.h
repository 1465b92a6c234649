#pragma once

#include <cstdint>
#include <functional>

namespace Zelbor {
namespace Proc {
namespace RowBands {

// Below this many pixels a frame is done on the calling thread: waking the others costs more.
constexpr std::uint64_t PARALLEL_PIXELS = std::uint64_t{1} << 16;

// Cuts rows into bands of whole rows, about BAND_PIXELS pixels each, at least one row.
constexpr std::uint64_t BAND_PIXELS = std::uint64_t{1} << 15;

// The number of bands ForEach cuts rows of width pixels into.
std::uint32_t Count(std::uint32_t rows, std::uint64_t width);

// Runs band(index, first row, end row) for every band of rows, on all threads of the process's
// thread pool when the frame is large enough; bands may run in any order and at the same time.
void ForEach(std::uint32_t rows, std::uint64_t width,
             const std::function<void(std::uint32_t, std::uint32_t, std::uint32_t)>& band);

}  // namespace RowBands
}  // namespace Proc
}  // namespace Zelbor

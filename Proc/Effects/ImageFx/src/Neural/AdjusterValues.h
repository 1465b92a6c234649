#pragma once

// The arithmetic of the neural adjuster: six predictions in 0..1 become brightness, contrast, vibrance,
// exposure, shadows and highlights (0.5 meaning no change), toned down when they make the picture worse.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace AdjusterValues {

// The value of a prediction of 0 for each correction; a prediction of 1 gives its negative.
constexpr std::array<float, 6> RANGES = {30.0f, 30.0f, 40.0f, 15.0f, 50.0f, 70.0f};

// A quality ratio below this tones the corrections down.
constexpr float LEAST_RATIO = 0.95f;

// The six corrections of the predictions p (at least six), each scaled by scale: r - 2r * scale * p,
// in single precision, truncated toward zero.
inline std::array<std::int32_t, 6> Compute(const std::vector<float>& p, float scale)
{
    std::array<std::int32_t, 6> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>(RANGES[i] - 2.0f * RANGES[i] * (scale * p[i]));
    return values;
}

// The quality after the trial over the quality before, in single precision.
inline float Ratio(double before, double after)
{
    return static_cast<float>(after / before);
}

// Whether the corrections are toned down: only for a finite ratio below LEAST_RATIO.
inline bool TonesDown(float ratio)
{
    return std::isfinite(ratio) && ratio < LEAST_RATIO;
}

}  // namespace AdjusterValues
}  // namespace Proc
}  // namespace Zelbor

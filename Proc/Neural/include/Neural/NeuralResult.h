#pragma once

#include <Neural/NeuralExport.h>

#include <MediaCore/Settings/Point.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The tagger's answer: the selected tag names and their scores.
struct AutoTagResult
{
    std::vector<std::string> tags;
    std::vector<float> scores;
};

// What a detector found. Kind() numbers the payloads as callers test them: 0 a number, 1 a flag, 2
// numbers, 3 bytes, 4 tags, 5 rectangles (top-left and bottom-right corners).
struct NeuralResult
{
    using Rectangle = std::pair<Geometry::Point<int>, Geometry::Point<int>>;
    using Payload = std::variant<double, bool, std::vector<float>, std::vector<unsigned char>, AutoTagResult,
                                 std::vector<Rectangle>>;

    Payload payload;

    int Kind() const { return static_cast<int>(payload.index()); }
};

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor

#pragma once

#include <EditCore/EditCoreExport.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The values of the selection mask, one byte a pixel; 0 is an unmarked pixel. The brush interface takes
// these as its own constants. A brush painting a plain selection (not an index) paints 255.
class EDITCORE_EXPORT BrushConstants
{
public:
    // Marked as the object.
    static constexpr std::uint8_t INDEX_SELECT_FOREGROUND = 1;
    // Marked as background.
    static constexpr std::uint8_t INDEX_SELECT_BACKGROUND = 2;
    // Found to belong to the object.
    static constexpr std::uint8_t INDEX_SELECT_FOUND = 3;
    // The band along the object's edge that edge refinement works on.
    static constexpr std::uint8_t INDEX_SELECT_REFINE_EDGE = 4;
};

}  // namespace DovizIded
}  // namespace Zelbor

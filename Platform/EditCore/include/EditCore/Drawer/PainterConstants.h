#pragma once

#include <EditCore/EditCoreExport.h>

#include <cstdint>
#include <limits>

namespace Zelbor {
namespace DovizIded {

// The painter interface takes these as its own constants.
class EDITCORE_EXPORT PainterConstants
{
public:
    // A paint position that is no point: a run over the whole (masked) image.
    static constexpr std::int32_t MAX_POS = std::numeric_limits<std::int32_t>::max();
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Whether turning grips settle on multiples of 45 degrees, and within how many degrees.
class TIRVANEDRAWINGTOOLS_EXPORT IRotationPolicy
{
public:
    virtual bool magnetAllowed() const = 0;
    virtual double magnetRange() const = 0;

    virtual ~IRotationPolicy();

    // A new policy, owned by the caller: the magnet on, within 4.5 degrees.
    static IRotationPolicy* Create();
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor

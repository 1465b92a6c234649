#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/IRenderingType.h>

#include <cmath>

namespace Zelbor {
namespace DovizIded {

// The base of the rendering settings of every record kind: values, copied and assigned whole, compared
// with reals within TOLERANCE.
class EDITCORE_EXPORT RenderingTypeBase : public IRenderingType
{
public:
    static constexpr double TOLERANCE = 1e-5;

    ~RenderingTypeBase() override;

    // Two reals within TOLERANCE, or both not a number.
    static bool Near(double a, double b)
    {
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
        return std::fabs(a - b) <= TOLERANCE;
    }

protected:
    RenderingTypeBase() = default;
    RenderingTypeBase(const RenderingTypeBase&) = default;
    RenderingTypeBase& operator=(const RenderingTypeBase&) = default;
};

}  // namespace DovizIded
}  // namespace Zelbor

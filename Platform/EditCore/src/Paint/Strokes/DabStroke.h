#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// Brush dabs into the selection: the selection brushes and erasers, the object and background marks of
// background removal (after which the object is found again from the marks), edge refinement.
class DabStroke : public IStrokeStrategy
{
public:
    // value: the selection value written (an index or the plain selection); findObject: the object is found
    // again from the marks when the stroke ends.
    DabStroke(std::uint8_t value, bool erase, bool findObject = false);

    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    void Finish(IStrokeContext& context) override;
    bool IsLong() const override;
    bool FindsObject() const override;

private:
    std::uint8_t m_value;
    bool m_erase;
    bool m_findObject;
};

}  // namespace DovizIded
}  // namespace Zelbor

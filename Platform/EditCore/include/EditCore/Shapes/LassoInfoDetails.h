#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace LassoInfoDetails {

// A point of a lasso outline in frame pixels; hasButton marks a key point that shows a button while the
// outline is edited.
struct EDITCORE_EXPORT Point
{
    Point() = default;
    Point(int px, int py, bool button) : x(px), y(py), hasButton(button) {}

    bool operator==(const Point& other) const
    {
        return x == other.x && y == other.y && hasButton == other.hasButton;
    }
    bool operator!=(const Point& other) const { return !(*this == other); }

    int x = 0;
    int y = 0;
    bool hasButton = false;
};

// One closed outline; minus cuts its area away from the selection instead of adding it.
struct EDITCORE_EXPORT Lasso
{
    bool operator==(const Lasso& other) const { return points == other.points && minus == other.minus; }
    bool operator!=(const Lasso& other) const { return !(*this == other); }

    std::vector<Point> points;
    bool minus = false;
};

// The selection: the outlines in the order they are combined, and the outline and point that were
// current when the record was written (-1 for none).
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    std::vector<Lasso> lassos;
    int currentLasso = -1;
    int currentPoint = -1;
};

}  // namespace LassoInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor

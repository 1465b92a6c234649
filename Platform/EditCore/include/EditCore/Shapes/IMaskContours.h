#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/Point.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {

// An area of the image given by a mask, with its outline: the selections of the copy tools and the
// masks the drawer hands out. Coordinates are image pixels.
class EDITCORE_EXPORT IMaskContours : public virtual IRefCountable
{
public:
    using Point = Proc::Geometry::Point<int>;
    using Contour = std::vector<Point>;
    using Contours = std::vector<Contour>;

    ~IMaskContours() override;

    // Moves the area by an offset.
    virtual void Shift(int dx, int dy) = 0;
    // The outlines of the area: smoothed by a level, the marks of the foreground index counting as inside
    // and those of the background index as outside (0, 0, 0 for a plain mask).
    virtual Contours GetContours(int smoothing, int foregroundIndex, int backgroundIndex) const = 0;
    // The image of the area: its bounding box of the image, transparent outside the area.
    virtual SP<const Proc::IDataVideo> GetAreaImage() const = 0;
    virtual bool HasArea() const = 0;
    virtual bool Contains(int x, int y) const = 0;
    // The part of a wanted offset the area may move by without leaving the image.
    virtual Point GetConstrainedShift(int dx, int dy) const = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPoint>

#include <optional>

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneDrawingTools {

// The edge-following search of the magnetic lasso. While the cursor moves away from the outline's last
// point, the next point is taken halfway between them, moved across the way to the strongest colour step
// among the pixels within reach on either side; the image's corners and borders hold it first.
class TIRVANEDRAWINGTOOLS_EXPORT EdgeSnap
{
public:
    struct Step
    {
        QPoint point;
        // The halfway point and every pixel across the way lie off the image: the point is the halfway
        // point, for the caller to bring into the scene.
        bool offImage = false;
    };

    // frame: the image as planes of 8-bit samples (the first three are searched), which must outlive
    // the search.
    explicit EdgeSnap(const Proc::IDataVideo& frame);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The corner of the image p lies at or beyond, if any.
    std::optional<QPoint> Corner(const QPoint& p) const;
    // The next point of an outline whose last point is from, the cursor at cursor and reach pixels the
    // distance searched across the way; none while the cursor is closer than reach.
    std::optional<Step> Next(const QPoint& from, const QPoint& cursor, double reach) const;

private:
    bool Inside(const QPoint& p) const;
    bool OnBorder(const QPoint& p) const;

    const Proc::IDataVideo& m_frame;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor

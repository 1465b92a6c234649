#pragma once

#include <TirvaneCollage/Geometry/ICollageHelper.h>
#include <TirvaneCollage/TirvaneCollageExport.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Turns a collage record into its canvas, spacing, cell rectangles and rounded cell outlines.
//
// The spacing is ceil(min(W, H) x Width / 10); the grid's unit cells share what is left of the canvas
// after a spacing around and between them, and a cell spans the units from the first to the last of its
// list. The geometry is rebuilt only when the grid or the spacing factor changes (beyond 1e-5), the
// outlines alone when only the corner factor does; a colour or preset change rebuilds nothing. A grid
// without rows or columns gives no cells, a cell with an empty list an empty rectangle.
class TIRVANECOLLAGE_EXPORT CollageHelper : public ICollageHelper
{
public:
    CollageHelper();
    explicit CollageHelper(const DovizIded::CollageInfo& info);
    ~CollageHelper() override;
    CollageHelper(const CollageHelper&) = delete;
    CollageHelper& operator=(const CollageHelper&) = delete;

    void SetCollageInfo(const DovizIded::CollageInfo& info);
    bool HasSettings() const;

    const DovizIded::ShapeInfoBase& GetSettings() const override;
    DovizIded::ShapeInfoBase& GetSettings() override;
    const DovizIded::CollageInfo& GetSettingsTyped() const override;
    DovizIded::CollageInfo& GetSettingsTyped() override;
    const QRectF& GetTransboundedRect() const override;
    const std::vector<QPainterPath>& GetCellShapes() const override;

    double GetSpacing() const;
    const std::vector<QRectF>& GetCellRects() const;
    // How many times the grid, and the outlines, were built.
    int GetGridBuilds() const;
    int GetOutlineBuilds() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

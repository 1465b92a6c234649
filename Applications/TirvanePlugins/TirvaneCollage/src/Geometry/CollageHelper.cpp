/*
 * Turns the rendering settings of a collage record into geometry: a canvas, a spacing, a rectangle
 * for each cell and a rounded outline for each rectangle. SetCollageInfo copies the record in,
 * compares it with the former one and reruns just the steps the change calls for. BuildGrid works
 * out the rectangles and ends in BuildOutlines, which reads them. The geometry getters return
 * references to stored results, which the next SetCollageInfo may change.
 */
#include <TirvaneCollage/Geometry/CollageHelper.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

constexpr double EPSILON = 1e-5;

}  // namespace

ICollageHelper::~ICollageHelper() = default;

struct CollageHelper::Impl
{
    void BuildGrid();
    void BuildOutlines();

    QRectF canvas;
    double spacing = 0.0;
    std::vector<QRectF> cells;
    std::vector<QPainterPath> outlines;
    std::unique_ptr<DovizIded::CollageInfo> record;
    int gridBuilds = 0;
    int outlineBuilds = 0;
};

void CollageHelper::Impl::BuildGrid()
{
    ++gridBuilds;
    const DovizIded::CollageInfoDetails::RenderingType& grid = record->RenderingSettings();
    const double width = static_cast<double>(grid.CellWidth * grid.Cols);
    const double height = static_cast<double>(grid.CellWidth * grid.Rows);
    canvas = QRectF(0, 0, width, height);
    // The spacing follows the shorter side: 2 x 2 cells of CellWidth 100 with Width 0.5 give
    // ceil(200 * 0.5 / 10) = 10. With a margin at both edges and one gap between, a unit is (200 -
    // 20 - 10) / 2 = 85 wide.
    spacing = std::ceil(std::min(width, height) * grid.Width / 10.0);
    cells.clear();
    if (grid.Rows > 0 && grid.Cols > 0) {
        const double unitWidth = (width - 2 * spacing - (grid.Cols - 1) * spacing) / grid.Cols;
        const double unitHeight = (height - 2 * spacing - (grid.Rows - 1) * spacing) / grid.Rows;
        for (const std::vector<int>& units : grid.Cells) {
            // A cell without units keeps its place as a null rectangle, so indexes in cells and
            // outlines still match those in grid.Cells.
            if (units.empty()) {
                cells.emplace_back();
                continue;
            }
            // Units are numbered row by row: with 3 columns, unit 5 is column 2, row 1. Just the
            // first and last are read, so they must be the top left and bottom right of the cell.
            const int c0 = units.front() % grid.Cols;
            const int r0 = units.front() / grid.Cols;
            const int c1 = units.back() % grid.Cols;
            const int r1 = units.back() / grid.Cols;
            cells.emplace_back(spacing + c0 * (unitWidth + spacing), spacing + r0 * (unitHeight + spacing),
                               (c1 - c0 + 1) * unitWidth + (c1 - c0) * spacing,
                               (r1 - r0 + 1) * unitHeight + (r1 - r0) * spacing);
        }
    }
    BuildOutlines();
}

void CollageHelper::Impl::BuildOutlines()
{
    ++outlineBuilds;
    outlines.clear();
    const double factor = record->RenderingSettings().Radius;
    for (const QRectF& cell : cells) {
        QPainterPath outline;
        // Radius 1 rounds by half the shorter side: 42.5 for a cell of 180 x 85.
        const double radius = std::min(cell.width(), cell.height()) * factor * 0.5;
        outline.addRoundedRect(cell, radius, radius, Qt::AbsoluteSize);
        outlines.push_back(outline);
    }
}

CollageHelper::CollageHelper() : impl(std::make_unique<Impl>()) {}

CollageHelper::CollageHelper(const DovizIded::CollageInfo& info) : CollageHelper()
{
    SetCollageInfo(info);
}

CollageHelper::~CollageHelper() = default;

void CollageHelper::SetCollageInfo(const DovizIded::CollageInfo& info)
{
    const DovizIded::CollageInfoDetails::RenderingType& next = info.RenderingSettings();
    bool gridSame = false;
    bool radiusSame = false;
    if (impl->record) {
        const DovizIded::CollageInfoDetails::RenderingType& now = impl->record->RenderingSettings();
        gridSame = now.GetGrid() == next.GetGrid() && std::fabs(now.Width - next.Width) <= EPSILON;
        radiusSame = std::fabs(now.Radius - next.Radius) <= EPSILON;
    }
    // Both comparisons are done by now, as this frees the former record they refer to. The
    // builders read the new one, so it has to be in place before they run.
    impl->record = std::make_unique<DovizIded::CollageInfo>(info);
    if (!gridSame)
        impl->BuildGrid();
    else if (!radiusSame)
        impl->BuildOutlines();
}

bool CollageHelper::HasSettings() const
{
    return impl->record != nullptr;
}

const DovizIded::CollageInfo& CollageHelper::GetSettingsTyped() const
{
    if (!impl->record)
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("The collage layout has no record yet")));
    return *impl->record;
}

DovizIded::CollageInfo& CollageHelper::GetSettingsTyped()
{
    return const_cast<DovizIded::CollageInfo&>(static_cast<const CollageHelper&>(*this).GetSettingsTyped());
}

const DovizIded::ShapeInfoBase& CollageHelper::GetSettings() const
{
    return GetSettingsTyped();
}

DovizIded::ShapeInfoBase& CollageHelper::GetSettings()
{
    return GetSettingsTyped();
}

const QRectF& CollageHelper::GetTransboundedRect() const
{
    return impl->canvas;
}

const std::vector<QPainterPath>& CollageHelper::GetCellShapes() const
{
    return impl->outlines;
}

double CollageHelper::GetSpacing() const
{
    return impl->spacing;
}

const std::vector<QRectF>& CollageHelper::GetCellRects() const
{
    return impl->cells;
}

int CollageHelper::GetGridBuilds() const
{
    return impl->gridBuilds;
}

int CollageHelper::GetOutlineBuilds() const
{
    return impl->outlineBuilds;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

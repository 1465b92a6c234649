// The collage layout: canvas, spacing, cell rectangles and rounded outlines of a collage record, and what
// a new record rebuilds.
#include <TirvaneCollage/Geometry/CollageHelper.h>

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

// Builds a record with just the grid fields set. Each inner list of cells names the units that one
// cell covers, numbered row by row from 0: in a grid of 2 by 2, units 0 and 1 form the top row.
DovizIded::CollageInfo Layout(int rows, int cols, int cellWidth, double width,
                              std::vector<std::vector<int>> cells, double radius = 0.0)
{
    DovizIded::CollageInfo info(DovizIded::IToolsId::Collage);
    auto& grid = info.RenderingSettings();
    grid.Rows = rows;
    grid.Cols = cols;
    grid.CellWidth = cellWidth;
    grid.Width = width;
    grid.Radius = radius;
    grid.Cells = std::move(cells);
    return info;
}

// Two cells, each a full row of a 2 by 2 grid, one above the other.
DovizIded::CollageInfo TwoCells1()
{
    return Layout(2, 2, 1632, 0.2, {{0, 1}, {2, 3}});
}

// The canvas is 2 * 1632 = 3264 on each side. Three gaps of 66 leave (3264 - 198) / 2 = 1533 per
// unit, a cell two units wide measures 2 * 1533 + 66 = 3132, and the second row starts at 66 +
// 1533 + 66 = 1665.
TEST(CollageHelper, TwoCells1GivesTheWorkedExample)
{
    const CollageHelper helper(TwoCells1());
    EXPECT_EQ(helper.GetTransboundedRect(), QRectF(0, 0, 3264, 3264));
    EXPECT_EQ(helper.GetSpacing(), 66.0);
    // ASSERT rather than EXPECT, as the next lines index the list.
    ASSERT_EQ(helper.GetCellRects().size(), 2u);
    EXPECT_EQ(helper.GetCellRects()[0], QRectF(66, 66, 3132, 1533));
    EXPECT_EQ(helper.GetCellRects()[1], QRectF(66, 1665, 3132, 1533));
    ASSERT_EQ(helper.GetCellShapes().size(), 2u);
    EXPECT_EQ(helper.GetCellShapes()[1].boundingRect(), QRectF(66, 1665, 3132, 1533));
}

// The expected values equal a tenth of the 3264 canvas times the factor, rounded up: 326.4 * 0.2 =
// 65.28 gives 66, and 326.4 * 0.01 = 3.264 gives 4.
TEST(CollageHelper, SpacingFollowsTheWidthFactor)
{
    const struct
    {
        double width;
        double spacing;
    } cases[] = {{0.01, 4}, {0.2, 66}, {1.0, 327}};
    for (const auto& c : cases) {
        const CollageHelper helper(Layout(2, 2, 1632, c.width, {{0}}));
        EXPECT_EQ(helper.GetSpacing(), c.spacing) << c.width;
    }
}

// A unit is (3264 - 462) / 6 = 467 here. Unit 18 is row 3, column 0 and unit 35 is row 5, column
// 5, so that cell starts at y = 66 + 3 * 533 = 1665 and is 3 * 467 + 132 = 1533 high. The first
// and last entries of the list count, not the smallest and largest: the 5 in the second case
// changes nothing.
TEST(CollageHelper, CellsSpanTheirFirstAndLastUnits)
{
    // 6 x 6 of 544: spacing 66, unit (3264 - 132 - 330) / 6.
    const double unit = (3264.0 - 7 * 66) / 6;
    const struct
    {
        std::vector<int> units;
        QRectF rect;
    } cases[] = {
        {{18, 35},
         QRectF(66, 66 + 3 * (unit + 66), 6 * unit + 5 * 66, 3 * unit + 2 * 66)},  // lower three rows
        {{18, 19, 5, 35},
         QRectF(66, 66 + 3 * (unit + 66), 6 * unit + 5 * 66, 3 * unit + 2 * 66)},  // strays ignored
        {{7}, QRectF(66 + unit + 66, 66 + unit + 66, unit, unit)},                 // one unit
        {{0, 1, 2, 6, 7, 8}, QRectF(66, 66, 3 * unit + 2 * 66, 2 * unit + 66)},
    };
    for (const auto& c : cases) {
        const CollageHelper helper(Layout(6, 6, 544, 0.2, {c.units}));
        ASSERT_EQ(helper.GetCellRects().size(), 1u);
        const QRectF& got = helper.GetCellRects()[0];
        EXPECT_NEAR(got.x(), c.rect.x(), 1e-9);
        EXPECT_NEAR(got.y(), c.rect.y(), 1e-9);
        EXPECT_NEAR(got.width(), c.rect.width(), 1e-9);
        EXPECT_NEAR(got.height(), c.rect.height(), 1e-9);
    }
}

// One row of two columns: the units are (2000 - 30) / 2 = 985 wide and 1000 - 20 = 980 high, and
// the second starts at 10 + 985 + 10 = 1005. The spacing of 10 fits the side of 1000, as 2000
// would give 20.
TEST(CollageHelper, NonSquareGridsKeepTheSpacingOnAllSides)
{
    const CollageHelper helper(Layout(1, 2, 1000, 0.1, {{0}, {1}}));
    EXPECT_EQ(helper.GetTransboundedRect(), QRectF(0, 0, 2000, 1000));
    EXPECT_EQ(helper.GetSpacing(), 10.0);
    EXPECT_EQ(helper.GetCellRects()[0], QRectF(10, 10, 985, 980));
    EXPECT_EQ(helper.GetCellRects()[1], QRectF(1005, 10, 985, 980));
}

TEST(CollageHelper, RadiusRoundsTheShorterSide)
{
    // Radius 0: plain rectangles, corners included.
    const CollageHelper square(Layout(2, 2, 1632, 0.2, {{0, 1}}, 0.0));
    EXPECT_TRUE(square.GetCellShapes()[0].contains(QPointF(66.5, 66.5)));
    // Radius 1: the short side (1533) becomes a half circle: the corner is cut, the middle of the end kept.
    const CollageHelper round(Layout(2, 2, 1632, 0.2, {{0, 1}}, 1.0));
    const QPainterPath& outline = round.GetCellShapes()[0];
    EXPECT_FALSE(outline.contains(QPointF(70, 70)));
    EXPECT_TRUE(outline.contains(QPointF(67, 66 + 1533 / 2.0)));
    // The corner circle has its centre at (832.5, 832.5) and a radius of 766.5. This point lies
    // about 874 away from the centre, so it is outside the outline although inside the rectangle.
    EXPECT_FALSE(outline.contains(QPointF(67 + 100, 66 + 200)));
    EXPECT_TRUE(outline.contains(QPointF(66 + 766.5, 67)));
}

// A grid with no rows or no columns gives no cells even though its record lists one.
TEST(CollageHelper, EmptyGridsGiveNoCells)
{
    for (const DovizIded::CollageInfo& info :
         {Layout(0, 2, 1632, 0.2, {{0}}), Layout(2, 0, 1632, 0.2, {{0}}), Layout(2, 2, 1632, 0.2, {})}) {
        const CollageHelper helper(info);
        EXPECT_TRUE(helper.GetCellRects().empty());
        EXPECT_TRUE(helper.GetCellShapes().empty());
    }
    // A cell without units: an empty rectangle that keeps the others' places.
    const CollageHelper holes(Layout(2, 2, 1632, 0.2, {{}, {2, 3}}));
    ASSERT_EQ(holes.GetCellRects().size(), 2u);
    EXPECT_TRUE(holes.GetCellRects()[0].isEmpty());
    EXPECT_EQ(holes.GetCellRects()[1], QRectF(66, 1665, 3132, 1533));
}

// Each case changes one field of the same starting record and counts the rebuilds. A change to the
// grid rebuilds cells and outlines, a change of radius only the outlines, and a change of colour
// neither. Differences in Width and Radius count only beyond a tolerance of 1e-5.
TEST(CollageHelper, OnlyWhatChangedIsRebuilt)
{
    // Starts from a fresh record each time, so the cases do not affect one another.
    const auto with = [](const std::function<void(DovizIded::CollageInfoDetails::RenderingType&)>& change) {
        DovizIded::CollageInfo info = TwoCells1();
        change(info.RenderingSettings());
        return info;
    };
    const struct
    {
        const char* name;
        DovizIded::CollageInfo next;
        int grids;
        int outlines;
    } cases[] = {
        {"the same record", TwoCells1(), 0, 0},
        {"Radius beyond 1e-5", with([](auto& r) { r.Radius = 2e-5; }), 0, 1},
        {"Radius within 1e-5", with([](auto& r) { r.Radius = 1e-5; }), 0, 0},
        {"Width within 1e-5", with([](auto& r) { r.Width = 0.2 + 0.9e-5; }), 0, 0},
        {"Width beyond 1e-5", with([](auto& r) { r.Width = 0.2 + 2e-5; }), 1, 1},
        {"Rows", with([](auto& r) { r.Rows = 3; }), 1, 1},
        {"Cols", with([](auto& r) { r.Cols = 3; }), 1, 1},
        {"CellWidth", with([](auto& r) { r.CellWidth = 1088; }), 1, 1},
        {"a cell list", with([](auto& r) { r.Cells[1] = {2}; }), 1, 1},
        {"the colour", with([](auto& r) { r.Color = Proc::Color(1, 2, 3); }), 0, 0},
    };
    for (const auto& c : cases) {
        CollageHelper helper(TwoCells1());
        // Read after construction, so that the builds made by the constructor are not counted.
        const int grids = helper.GetGridBuilds();
        const int outlines = helper.GetOutlineBuilds();
        helper.SetCollageInfo(c.next);
        EXPECT_EQ(helper.GetGridBuilds() - grids, c.grids) << c.name;
        EXPECT_EQ(helper.GetOutlineBuilds() - outlines, c.outlines) << c.name;
        // The new record must be stored even when nothing is rebuilt, as with the colour or a
        // radius of 1e-5.
        EXPECT_EQ(helper.GetSettingsTyped().RenderingSettings(), c.next.RenderingSettings()) << c.name;
        EXPECT_EQ(helper.GetCellRects().size(), helper.GetCellShapes().size()) << c.name;
        // The number of rectangles follows the cell lists, not the grid: with Rows raised to 3
        // there are still two.
        EXPECT_EQ(helper.GetCellRects().size(), c.next.RenderingSettings().Cells.size()) << c.name;
    }
}

// A helper built without a record can still be asked for its shapes, which are empty, but asking
// for its settings throws; HasSettings tells the two states apart.
TEST(CollageHelper, WithoutARecordItsSettingsAreRefused)
{
    const CollageHelper helper;
    EXPECT_FALSE(helper.HasSettings());
    EXPECT_THROW(helper.GetSettings(), std::logic_error);
    EXPECT_TRUE(helper.GetCellShapes().empty());
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

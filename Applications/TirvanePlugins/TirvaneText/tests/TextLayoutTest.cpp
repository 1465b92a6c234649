// The layout of a text record into glyph outlines: font sizes, lines and their alignment, letters turned,
// shear, perspective, arc, wave and fish eye, and the metrics that find a font size for a diagonal.
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextMetrics.h>
#include <TirvaneText/SceneItems/TextRenderHelper.h>

#include <AppFrame/Application/Application.h>

#include <EditCore/Shapes/TextInfo.h>

#include <Testing/InterfaceLocale.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using RenderingType = DovizIded::TextInfoDetails::RenderingType;

// Every field not set here keeps the record's default. The family is the one the first test looks
// up in the font database, so the outlines and metrics measured from these records rest on that
// lookup succeeding.
RenderingType Values(const std::string& text, int fontSize = 96)
{
    RenderingType values;
    values.fontFamily = "Cantarell";
    values.text = text;
    values.fontSize = fontSize;
    return values;
}

// Gives the font at the size the layout works in, which can differ from the record's own size.
// Tests that compare with a finished layout either scale by record size over layout size or first
// set the record to a size the layout uses as it is.
QFont LayoutFont(const RenderingType& values)
{
    QFont font = TextRenderHelper::FontAt(values, TextRenderHelper::LayoutPointSize(values, values.fontSize));
    // Clears the underline whatever the record asks for, so outlines and metrics taken from this
    // font are those of the bare glyphs.
    font.setUnderline(false);
    return font;
}

// A straight horizontal line from (0, 0) to (width, 0).
QPainterPath Line(double width)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(width, 0);
    return path;
}

// A negative index counts back from the end: -1 in a path of five elements reads element 4. The
// index must lie between -elementCount() and elementCount() - 1. The element's type is lost, as
// just the point is returned.
QPointF Element(const QPainterPath& path, int index)
{
    return path.elementAt(index < 0 ? path.elementCount() + index : index);
}

TEST(TextLayoutTest, TheFontIsOfferedByTheProgramItself)
{
    // Qt quietly substitutes another family when the requested one is missing, so without this
    // check a missing font would show up as odd measurements in the other tests.
    EXPECT_TRUE(QFontDatabase().families().contains(QStringLiteral("Cantarell")));
}

TEST(TextLayoutTest, ASizeAboveEveryOfferedSizeIsLaidOutAtTheLargestAndScaled)
{
    RenderingType values = Values("Glimmora");
    // Asking for the upper bound of the font sizes yields the largest size the layout uses for
    // this family, without naming a number that depends on the font database.
    const int largest = TextRenderHelper::LayoutPointSize(values, 9999);
    ASSERT_GT(largest, 10);
    // Above the largest size the answer stays at the largest; below it, 11 may be rounded up to an
    // offered size but not down. The second check needs the largest to be at least 11, which the
    // assertion before guarantees.
    EXPECT_EQ(TextRenderHelper::LayoutPointSize(values, largest + 1), largest);
    EXPECT_GE(TextRenderHelper::LayoutPointSize(values, 11), 11);

    values.fontSize = largest;
    const QRectF atLargest = TextItem::UpdateSettings(values).rect;
    // Both layouts use the same glyph size and differ in the final scaling alone, so the box grows
    // by exactly the ratio. With a largest size of 72, a record of 216 is laid out at 72 and
    // scaled by 3. The tripled size has to stay within 9999, or the limit on font sizes would
    // change the ratio.
    values.fontSize = largest * 3;
    const QRectF above = TextItem::UpdateSettings(values).rect;
    EXPECT_NEAR(above.width(), atLargest.width() * 3, 1e-6);
    EXPECT_NEAR(above.height(), atLargest.height() * 3, 1e-6);
    EXPECT_EQ(above.topLeft(), QPointF(0, 0));
}

TEST(TextLayoutTest, AFontSizeOutsideOneTo9999IsBroughtIntoIt)
{
    const struct
    {
        int given;
        int laidOutAs;
    } rows[] = {{-5, 1}, {0, 1}, {1000000, 9999}};
    // Two layouts are compared, not numbers: -5 and 0 must give the box of size 1, and 1000000 the
    // box of size 9999. The expected boxes therefore need no knowledge of the font.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        EXPECT_EQ(TextItem::UpdateSettings(Values("Ab", row.given)).rect,
                  TextItem::UpdateSettings(Values("Ab", row.laidOutAs)).rect);
    }
}

TEST(TextLayoutTest, RightAlignmentShiftsTheShorterLineByTheDifferenceOfTheLineWidths)
{
    RenderingType values = Values("a\nabc");
    const QFont font = LayoutFont(values);
    const QFontMetricsF metrics(font);
    const std::vector<TextLine> lines = TextRenderHelper::GetData(values, font, metrics);
    ASSERT_EQ(lines.size(), 2u);
    // The lines are laid out at the offered size, then scaled to the record's.
    const double scale = 96.0 / TextRenderHelper::LayoutPointSize(values, 96);
    // The line rectangles come in layout units. If a request of 96 were laid out at 128, the scale
    // would be 0.75 and a difference of 80 units would become 60 in the finished outline.
    const double difference = (lines[1].rect.width() - lines[0].rect.width()) * scale;
    // Guards the comparisons below: were the widths equal, or no polygon found in the upper half,
    // the measured shifts would be zero and could agree by accident.
    ASSERT_GT(difference, 1.0);
    // The left edge of the first line's outline (the polygons in the upper half).
    const auto firstLineLeft = [&](int alignment) {
        // Changes the captured record, so each call lays the text out again with just the
        // alignment differing. The side bearing of the first letter is the same in each result and
        // drops out when two left edges are subtracted.
        values.alignment = alignment;
        const TextItem::Layout layout = TextItem::UpdateSettings(values);
        double left = 1e9;
        for (const QPolygonF& polygon : layout.path.toSubpathPolygons()) {
            if (polygon.boundingRect().center().y() < layout.rect.height() / 2)
                left = std::min(left, polygon.boundingRect().left());
        }
        return left;
    };
    const double leftAligned = firstLineLeft(RenderingType::AlignLeft);
    // With a difference of 60, right alignment moves the short line by 60 and centring by 30, both
    // measured from the left-aligned outline.
    EXPECT_NEAR(firstLineLeft(RenderingType::AlignRight) - leftAligned, difference, 1e-6);
    EXPECT_NEAR(firstLineLeft(RenderingType::AlignCenter) - leftAligned, difference / 2, 1e-6);
}

TEST(TextLayoutTest, TrailingSpacesWidenALineStraightByTheirUnderlineTurnedByTwoDashes)
{
    RenderingType values = Values("");
    const QFont font = LayoutFont(values);
    const QFontMetricsF metrics(font);
    // This lambda and the next read the record by reference, so the letter angle set further down
    // changes what they measure. The straight widths have to be taken before that.
    const auto width = [&](const std::string& text) {
        values.text = text;
        return TextRenderHelper::GetData(values, font, metrics).front().rect.width();
    };
    const auto right = [&](const std::string& text) {
        values.text = text;
        return TextRenderHelper::GetData(values, font, metrics).front().rect.right();
    };
    // Straight: the line reaches to the end of the underline under the spaces, about the text's advance.
    const double straightGain = width("ab  ") - width("ab");
    // One space's advance is a loose lower bound for the gain from two spaces. The right edge
    // checked next is the closer test, with two units left for the gap between outline and
    // advance.
    EXPECT_GT(straightGain, metrics.horizontalAdvance(QStringLiteral(" ")));
    EXPECT_NEAR(right("ab  "), metrics.horizontalAdvance(QStringLiteral("ab  ")), 2.0);
    // Turned letters: each trailing space adds the dash's width.
    values.letterAngle = 30;
    const double dash = metrics.boundingRect(QStringLiteral("-")).width();
    // The spaces have no outline to turn, so a dash's box stands in for their width. With a dash
    // 40 units wide, two spaces add 80, and the next check shows that leading spaces count the
    // same as trailing ones.
    EXPECT_NEAR(width("ab  ") - width("ab"), 2 * dash, 1e-9);
    EXPECT_NEAR(width("  ab") - width("ab"), 2 * dash, 1e-9);
}

TEST(TextLayoutTest, NearZeroStrengthShearAndProjectionLeaveThePathExactlyAsItWas)
{
    const RenderingType plain = Values("Wave");
    const QPainterPath undeformed = TextItem::UpdateSettings(plain).path;
    RenderingType values = plain;
    // The arc is switched on as a type, but its strength is too small to count. This shows that
    // the strength decides, and not the type alone.
    values.deformationType = RenderingType::DeformationArc;
    values.deformationStrength = 1e-5;
    values.shear.X = 1e-5;
    values.shear.Y = -1e-5;
    values.projection.X = -1e-5;
    values.projection.Y = 1e-5;
    EXPECT_TRUE(TextItem::UpdateSettings(values).path == undeformed);

    // One value at a time is raised to a real amount while the rest stay near zero. The shear goes
    // back to 0 before the projection is set, so the second change can come from the projection
    // alone.
    values.shear.X = 0.3;
    EXPECT_FALSE(TextItem::UpdateSettings(values).path == undeformed);
    values.shear.X = 0;
    values.projection.X = 20;
    EXPECT_FALSE(TextItem::UpdateSettings(values).path == undeformed);
}

// Lines of 39 characters of a sentence, each begun one character further on, so their widths differ.
std::string LongText(int lineCount)
{
    const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
    const std::string twice = sentence + sentence;
    std::string text;
    for (int i = 0; i < lineCount; ++i)
        text += (i > 0 ? "\n" : "") + twice.substr(static_cast<size_t>(i) % sentence.size(), 39);
    return text;
}

TEST(TextLayoutTest, AnAffineMapInPlaceGivesExactlyWhatQtMapsThePathTo)
{
    const QPainterPath text = [] {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addText(3, 70, LayoutFont(Values("Shear me")), QStringLiteral("Shear me"));
        return path;
    }();
    // The kinds of transform run from identity to projective. The last one, about the Y axis, is
    // not affine, yet the in-place mapping has to agree with Qt there as well, including the
    // number of elements.
    const QTransform transforms[] = {
        QTransform(),
        QTransform::fromTranslate(12.5, -3.25),
        QTransform::fromScale(1.37, 1.37),
        QTransform().shear(0.3, -0.1),
        QTransform().rotateRadians(0.4),
        QTransform().rotate(30, Qt::YAxis),
    };
    for (const QTransform& transform : transforms) {
        SCOPED_TRACE(transform.type());
        const QPainterPath expected = transform.map(text);
        // The mapping changes its argument, so each transform gets a fresh copy and the source
        // outline stays as it was built.
        QPainterPath mapped = text;
        TextRenderHelper::MapAffine(transform, mapped);
        ASSERT_EQ(mapped.elementCount(), expected.elementCount());
        for (int i = 0; i < mapped.elementCount(); ++i) {
            const QPainterPath::Element a = mapped.elementAt(i);
            const QPainterPath::Element b = expected.elementAt(i);
            // Coordinates are compared with == and no tolerance, so even a different order of the
            // same arithmetic in the mapping could fail here.
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.type == b.type) << i;
        }
        // A painter path caches its bounds, so matching elements do not by themselves prove that
        // the box is right after a change in place.
        EXPECT_EQ(mapped.boundingRect(), expected.boundingRect());
    }
}

TEST(TextLayoutTest, ALongTextIsItsLinesPlacedUnderEachOtherAlignedAndSheared)
{
    for (const int alignment :
         {RenderingType::AlignLeft, RenderingType::AlignCenter, RenderingType::AlignRight}) {
        SCOPED_TRACE(alignment);
        RenderingType values = Values(LongText(25));
        values.alignment = alignment;
        values.shear.X = 0.3;
        // A size the font offers, so that the outline is not scaled to the request.
        values.fontSize = TextRenderHelper::LayoutPointSize(values, values.fontSize);
        const QFont font = LayoutFont(values);
        const QFontMetricsF metrics(font);
        const std::vector<TextLine> lines = TextRenderHelper::GetData(values, font, metrics);
        QRectF united;
        for (const TextLine& line : lines)
            united = united | line.rect;
        // Each line on its own, shifted by its alignment and its row, added to the whole.
        QPainterPath expected;
        expected.setFillRule(Qt::WindingFill);
        for (size_t t = 0; t < lines.size(); ++t) {
            // The widest extent of the block sets the reference width. If it is 1000 and a line is
            // 940 wide, the spare is 60: right alignment moves the line by 60, centring by 30 and
            // left alignment by 0.
            const double spare = united.width() - lines[t].rect.width();
            const double dx = alignment == RenderingType::AlignRight    ? spare
                              : alignment == RenderingType::AlignCenter ? spare * 0.5
                                                                        : 0.0;
            QPainterPath line = lines[t].path;
            // The lines arrive without their row or alignment applied, so both are added here. Row
            // 2 with a line spacing of 110 goes down by 220.
            line.translate(dx, static_cast<double>(t) * metrics.lineSpacing());
            expected.addPath(line);
        }
        // The shear is applied to the assembled block, because the sideways shift depends on y:
        // lower lines must move further than upper ones. Shearing the lines one by one before
        // placing them would lose that.
        expected = QTransform().shear(0.3, 0).map(expected);

        const QPainterPath laid = TextItem::UpdateSettings(values).path;
        EXPECT_EQ(laid.fillRule(), Qt::WindingFill);
        ASSERT_EQ(laid.elementCount(), expected.elementCount());
        // The finished layout has its own origin, so both outlines are compared relative to their
        // first element. A constant shift passes, while any change of form or spacing fails.
        const QPointF offset = QPointF(laid.elementAt(0)) - QPointF(expected.elementAt(0));
        for (int i = 0; i < laid.elementCount(); ++i) {
            const QPainterPath::Element a = laid.elementAt(i);
            const QPainterPath::Element b = expected.elementAt(i);
            ASSERT_EQ(a.type, b.type) << i;
            ASSERT_NEAR(a.x, b.x + offset.x(), 1e-9) << i;
            ASSERT_NEAR(a.y, b.y + offset.y(), 1e-9) << i;
        }
    }
}

// The path filled white on black, antialiased, in an image of the given rectangle.
QImage Filled(const QPainterPath& path, const QRect& area)
{
    QImage image(area.size(), QImage::Format_Grayscale8);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the area's top left corner to pixel (0, 0), so negative coordinates stay in the
    // picture. Two images can be compared pixel by pixel only when drawn with the same area.
    painter.translate(-area.topLeft());
    painter.fillPath(path, Qt::white);
    return image;
}

// Pixels of a that no neighbour of the same pixel in b (itself included) comes near: zero when a is b with
// its edges moved by a pixel at most.
int PixelsFartherThanAPixel(const QImage& a, const QImage& b)
{
    const int slack = 24;
    int far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Collects the darkest and lightest value in the 3 by 3 block around the pixel, cut
            // off at the image's border. Starting at 255 and 0 lets the first neighbour set both.
            int low = 255;
            int high = 0;
            for (int v = std::max(y - 1, 0); v <= std::min(y + 1, b.height() - 1); ++v) {
                for (int u = std::max(x - 1, 0); u <= std::min(x + 1, b.width() - 1); ++u) {
                    low = std::min(low, qGray(b.pixel(u, v)));
                    high = std::max(high, qGray(b.pixel(u, v)));
                }
            }
            const int value = qGray(a.pixel(x, y));
            // Adds 1 when the value lies outside the neighbours' range widened by the slack. With
            // neighbours from 0 to 180, a value of 204 passes and 205 counts. Beside an edge the
            // range spans nearly everything, which is what forgives a shift of one pixel.
            far += value < low - slack || value > high + slack;
        }
    }
    return far;
}

TEST(TextLayoutTest, PerspectiveKeepsCurvesAndRendersWithinAPixelOfQtsProjectiveMapping)
{
    const std::string line60 = "The quick brown fox jumps over the lazy dog, and on it runs.";
    // The rows mix curved and straight letters, one and two lines, sizes, and angles up to nearly
    // edge-on. The flag marks the row where part of the text passes behind the viewpoint. Qt's
    // rotation looks from 1024 units away, so at 89 degrees a half width of about 1024 is enough,
    // while at 30 degrees it takes 2048.
    const struct
    {
        std::string text;
        double x;
        double y;
        int fontSize;
        bool nearTheEye;
    } rows[] = {
        {"Glimmora", 30, 10, 96, false},
        {"Oo @&\nSwirls", -60, 0, 96, false},
        {"Oo @&\nSwirls", 0, 45, 200, false},
        {"Bg", 89, -89, 96, false},
        {"Bg", -89, 60, 24, false},
        {line60, 30, 10, 96, false},
        {line60, 89, 0, 96, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text + " " + std::to_string(row.x) + ", " + std::to_string(row.y) + " at " +
                     std::to_string(row.fontSize));
        RenderingType values = Values(row.text, row.fontSize);
        values.projection.X = row.x;
        values.projection.Y = row.y;
        const QFont font = LayoutFont(values);
        QPainterPath text;
        text.setFillRule(Qt::WindingFill);
        const QStringList lines = QString::fromStdString(row.text).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            text.addText(0, i * QFontMetricsF(font).lineSpacing(), font, lines[i]);

        QPainterPath qt = text;
        // Qt rotates about the origin, so the box's centre is moved there first. The tested method
        // has to centre the text too, as the results are compared without an offset.
        qt.translate(-qt.boundingRect().center());
        // The turn about the Y axis comes first and the one about the X axis second. Perspective
        // turns do not commute, so swapping them would give another picture whenever both angles
        // are set.
        qt = QTransform().rotate(row.x, Qt::YAxis).map(qt);
        qt = QTransform().rotate(row.y, Qt::XAxis).map(qt);
        QPainterPath kept = text;
        TextRenderHelper::ApplyPerspective(values, kept);
        if (row.nearTheEye) {
            // Part of the line reaches behind the eye: Qt's mapping, which clips there, is used as it is.
            EXPECT_TRUE(kept == qt);
            continue;
        }
        // Qt's projective mapping breaks curves into many short lines, so fewer elements show that
        // the curves were not flattened.
        EXPECT_LT(kept.elementCount(), qt.elementCount()) << "the curves stay curves";
        // Compared at the record's size, which the layout scales its outline to.
        const double scale = static_cast<double>(row.fontSize) / font.pointSize();
        const QTransform toRecord = QTransform::fromScale(scale, scale);
        kept = toRecord.map(kept);
        qt = toRecord.map(qt);
        // One area covers both outlines, with two pixels to spare for softened edges and for the
        // neighbours looked at in the comparison.
        const QRect area = (kept.boundingRect() | qt.boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
        const QImage keptImage = Filled(kept, area);
        const QImage qtImage = Filled(qt, area);
        // The comparison works one way only: a thin stroke present in the second image but absent
        // from the first goes unnoticed, since black pixels are still nearby. Running it both ways
        // closes that gap.
        EXPECT_EQ(PixelsFartherThanAPixel(keptImage, qtImage), 0);
        EXPECT_EQ(PixelsFartherThanAPixel(qtImage, keptImage), 0);
    }
}

TEST(TextLayoutTest, HalfStrengthArcBendsALineOverAHalfCircle)
{
    RenderingType values = Values("x");
    values.deformationType = RenderingType::DeformationArc;
    values.deformationStrength = 0.5;
    const QFontMetricsF metrics(LayoutFont(values));
    QPainterPath path = Line(3000);
    TextRenderHelper::ApplyDeformation(values, path, metrics);
    // Radius 3000 / 0.5 / pi / 2, less the descent between the line and the base line.
    const double radius = 3000 / M_PI - metrics.descent();
    const QPointF first = Element(path, 0);
    const QPointF last = Element(path, -1);
    EXPECT_NEAR(first.y(), last.y(), 1e-9);
    // The ends of a half circle are level and one diameter apart. Because y grows downwards, a
    // bottom edge at the height of the ends means the line arches above them.
    EXPECT_NEAR(last.x() - first.x(), 2 * radius, 1e-9);
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.bottom(), first.y(), 1e-9);
    // A half circle is as high as its radius. The 2 percent allows for a line bent in pieces that
    // falls slightly short of the true top.
    EXPECT_NEAR(bounds.height(), radius, radius * 0.02);
    // Negative strength hangs the line below.
    values.deformationStrength = -0.5;
    path = Line(3000);
    TextRenderHelper::ApplyDeformation(values, path, metrics);
    EXPECT_NEAR(path.boundingRect().top(), Element(path, 0).y(), 1e-9);
}

TEST(TextLayoutTest, AWaveBendsTheLeftHalfUpAndTheRightHalfDownForPositiveStrength)
{
    RenderingType values = Values("x");
    values.deformationType = RenderingType::DeformationWave;
    const QFontMetricsF metrics(LayoutFont(values));
    for (const double strength : {0.3, -0.3}) {
        SCOPED_TRACE(strength);
        values.deformationStrength = strength;
        // The deformation changes the path in place, so each strength starts from a new straight
        // line.
        QPainterPath path = Line(300);
        TextRenderHelper::ApplyDeformation(values, path, metrics);
        // Heights relative to the middle of the line, upwards positive.
        const double middle = path.pointAtPercent(0.5).y();
        const double left = middle - path.pointAtPercent(0.1).y();
        const double right = middle - path.pointAtPercent(0.9).y();
        if (strength > 0) {
            EXPECT_GT(left, 0);
            EXPECT_LT(right, 0);
        } else {
            EXPECT_LT(left, 0);
            EXPECT_GT(right, 0);
        }
    }
}

TEST(TextLayoutTest, AFishEyeSwellsTheMiddleByOnePlusStrengthAndKeepsTheCorners)
{
    RenderingType values = Values("x");
    values.deformationType = RenderingType::DeformationFishEye;
    values.deformationStrength = 0.5;
    const QFontMetricsF metrics(LayoutFont(values));
    QPainterPath path;
    // Both rectangles share a centre and one path, so the large one fixes the box that the
    // deformation works in, while the small one probes the swelling at its centre.
    path.addRect(QRectF(-100, -50, 200, 100));
    path.addRect(QRectF(-0.5, -0.5, 1, 1));
    TextRenderHelper::ApplyDeformation(values, path, metrics);
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    ASSERT_EQ(polygons.size(), 2);
    for (const QPointF corner :
         {QPointF(-100, -50), QPointF(100, -50), QPointF(100, 50), QPointF(-100, 50)}) {
        const bool kept =
            std::any_of(polygons.front().begin(), polygons.front().end(), [&](const QPointF& p) {
                return std::abs(p.x() - corner.x()) < 1e-9 && std::abs(p.y() - corner.y()) < 1e-9;
            });
        EXPECT_TRUE(kept) << corner.x() << ", " << corner.y();
    }
    // The middle of an edge moves out, less than the middle of the rectangle.
    EXPECT_LT(path.boundingRect().top(), -50);
    // At the centre the factor is 1 + 0.5, so the unit square becomes 1.5 wide. The tolerance
    // covers the swelling's decrease away from the centre, which is slight over half a unit.
    EXPECT_NEAR(polygons.back().boundingRect().width(), 1.5, 0.01);
}

TEST(TextLayoutTest, ADeformationMovesAnOutlineAlikeWhetherOrNotItHasSegmentsToCut)
{
    const struct
    {
        int type;
        double strength;
    } rows[] = {
        {RenderingType::DeformationArc, 0.5},     {RenderingType::DeformationArc, -0.5},
        {RenderingType::DeformationWave, 0.3},    {RenderingType::DeformationWave, -0.3},
        {RenderingType::DeformationFishEye, 0.5}, {RenderingType::DeformationFishEye, -0.4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " at " + std::to_string(row.strength));
        RenderingType values = Values("Swirls");
        values.deformationType = row.type;
        values.deformationStrength = row.strength;
        const QFont font = LayoutFont(values);
        const QFontMetricsF metrics(font);
        QPainterPath text;
        text.setFillRule(Qt::WindingFill);
        text.addText(0, 0, font, QStringLiteral("Swirls"));
        // The same outline with a long segment along the bottom of its box, which is cut into pieces.
        const QRectF bounds = text.boundingRect();
        ASSERT_GT(bounds.width(), 3 * metrics.averageCharWidth());
        QPainterPath withLong = text;
        // The segment follows the bottom of the existing box, so the box stays the same and with
        // it the frame of the deformation. It is appended last, which keeps the glyphs' elements
        // at their old positions for the comparison.
        withLong.moveTo(bounds.bottomLeft());
        withLong.lineTo(bounds.bottomRight());
        const int count = text.elementCount();

        TextRenderHelper::ApplyDeformation(values, text, metrics);
        TextRenderHelper::ApplyDeformation(values, withLong, metrics);
        ASSERT_EQ(text.elementCount(), count) << "the glyphs' own segments are too short to cut";
        // Uncut, the segment adds two elements, a move and a line. With 120 glyph elements, 122
        // would mean it was not cut, and 123 or more that it was.
        ASSERT_GT(withLong.elementCount(), count + 2);
        for (int i = 0; i < count; ++i) {
            const QPainterPath::Element a = text.elementAt(i);
            const QPainterPath::Element b = withLong.elementAt(i);
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.type == b.type) << i;
        }
    }
}

TEST(TextLayoutTest, TheFontSizeOfADiagonalIsTheLargestWhoseDiagonalDoesNotExceedIt)
{
    DovizIded::TextInfo record(DovizIded::IToolsId::Text);
    record.RenderingSettings() = Values("Metrics");
    TextMetrics metrics(record.RenderingSettings());
    metrics.init();
    EXPECT_LT(metrics.minDiagonal(), metrics.maxDiagonal());
    EXPECT_DOUBLE_EQ(metrics.minDiagonal(), metrics.DiagonalAt(TextMetrics::MIN_FONT_SIZE));
    for (const int size : {12, 57, 96, 400}) {
        SCOPED_TRACE(size);
        const double diagonal = metrics.DiagonalAt(size);
        // A square with side d / sqrt(2) has diagonal d: for 100 the side is about 70.71. The
        // search thus gets back the very diagonal measured for this size, despite the rounding in
        // between.
        const QSizeF exact(diagonal / std::sqrt(2.0), diagonal / std::sqrt(2.0));
        EXPECT_EQ(metrics.recalculateFontSize(exact), size);
        // Shrinking by 0.01 percent must fall to the next smaller size. Neighbouring sizes differ
        // by far more: near 400 one step is about 0.25 percent of the diagonal.
        EXPECT_EQ(metrics.recalculateFontSize(exact * 0.9999), size - 1);
    }
    // Requests outside the measured diagonals end at the limits (the downward walk must end).
    EXPECT_EQ(metrics.recalculateFontSize(QSizeF(0.1, 0.1)), TextMetrics::MIN_FONT_SIZE);
    EXPECT_EQ(metrics.recalculateFontSize(QSizeF(0, 0)), TextMetrics::MIN_FONT_SIZE);
    EXPECT_EQ(metrics.recalculateFontSize(QSizeF(1e9, 1e9)), TextMetrics::MAX_FONT_SIZE);
}

TEST(TextLayoutTest, AnEmptyTextIsLaidOutAsThePlaceholderWhichTheRecordDoesNotKeep)
{
    RenderingType empty = Values("");
    RenderingType placeholder = Values(TextItem::GetDefaultText().toStdString());
    // Pins the untranslated wording, because the translator below recognises the placeholder by
    // exactly this text.
    EXPECT_EQ(TextItem::GetDefaultText(), "Double click to edit");
    TextItem::UpdateRendering(empty);
    TextItem::UpdateRendering(placeholder);
    // The placeholder takes part in the measuring alone: the record receives its width and height
    // while its text stays empty. The positive width keeps the equalities below from being met by
    // two zeros.
    EXPECT_TRUE(empty.text.empty());
    EXPECT_GT(empty.width, 0);
    EXPECT_DOUBLE_EQ(empty.width, placeholder.width);
    EXPECT_DOUBLE_EQ(empty.height, placeholder.height);
}

// A language whose placeholder is longer than the English one.
class LongPlaceholder : public QTranslator
{
public:
    // A translator without a loaded file counts as empty, and Qt then announces no language change
    // when it is installed. This one answers from code, so it must say that it has content.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // The context is ignored, so the placeholder is translated wherever it is requested. For
        // other texts the null string lets Qt go on to the next translator or to the source text.
        return QByteArray(source) == "Double click to edit"
                   ? QStringLiteral("Double click here to edit the text")
                   : QString();
    }
};

TEST(TextLayoutTest, AnEmptyTextIsMeasuredAgainOnlyWhenTheLanguageChanges)
{
    auto& application = *qobject_cast<App::Application*>(QCoreApplication::instance());
    const std::shared_ptr<App::ILookAndFeelManager> previous = application.GetLookAndFeel();
    // Fixes the language before the first measurement, so that the later switch to French is a
    // real change wherever the test runs.
    application.SetLookAndFeel(std::make_shared<Zelbor::Testing::InterfaceLocale>("en_US"));
    const RenderingType empty = Values("");
    const RenderingType written = Values("Words");
    TextMetrics emptyMetrics(empty);
    TextMetrics writtenMetrics(written);
    emptyMetrics.init();
    writtenMetrics.init();
    const double english = emptyMetrics.DiagonalAt(96);
    const double words = writtenMetrics.DiagonalAt(96);

    LongPlaceholder translator;
    QCoreApplication::installTranslator(&translator);
    // The translator is already installed, so a new measurement would give the longer text's
    // diagonal. The old value shows that the stored measures are tied to the language and not to
    // the installed translators.
    EXPECT_DOUBLE_EQ(emptyMetrics.DiagonalAt(96), english) << "the language is the same: the measures stay";
    application.SetLookAndFeel(std::make_shared<Zelbor::Testing::InterfaceLocale>("fr_FR"));
    const double french = emptyMetrics.DiagonalAt(96);
    // The placeholder grows from 20 to 34 characters, a factor of 1.7. The bound of 1.3 leaves
    // room for differing letter widths and for the height's share in the diagonal.
    EXPECT_GT(french, english * 1.3);
    RenderingType placeholder = empty;
    // Lays out the empty text afresh in the new language, so the refreshed measures are checked
    // against a real layout and not merely found to be larger.
    TextItem::UpdateRendering(placeholder);
    EXPECT_NEAR(french, std::hypot(placeholder.width, placeholder.height), 1e-9);
    EXPECT_DOUBLE_EQ(writtenMetrics.DiagonalAt(96), words);

    // The application outlives the test, so the translator and the language are put back;
    // otherwise later tests would lay out empty texts with the long placeholder. The checks above
    // do not end the test on failure, so this point is still reached.
    QCoreApplication::removeTranslator(&translator);
    application.SetLookAndFeel(previous);
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

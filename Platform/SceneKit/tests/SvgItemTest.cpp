/*
 * Checks the item from outside, by painting it into an image and by reading back its text, points
 * and bounding rectangle. Pixel checks show that the renderer received the new fill, and text
 * checks show that toSvgText carries it too. The small documents above the tests are shared
 * between them, so their colours, sizes and point positions are the numbers expected below.
 */
#include <SceneKit/Svg/SvgItem.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Zelbor {
namespace Gui {
namespace {

// 100 x 100 red square over a 100 x 100 canvas, the fill given in different ways.
const char* const FILL_ATTRIBUTE =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="100" height="100" fill="#ff0000"/></svg>)";
// The style entry would override a new fill attribute, so this case fails unless the entry is
// removed. The stroke entry has to survive.
const char* const FILL_STYLE =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="0" y="0" width="100" height="100" style="stroke:none;fill:#ff0000"/></svg>)";
// The path has no fill of its own; the colour must be written on the path while the group keeps
// its red.
const char* const FILL_INHERITED =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<g fill="#ff0000"><path d="M0 0 H100 V100 H0 Z"/></g></svg>)";

// Text area points 0 and 1, a ratio point 2, over a 200 x 100 viewBox.
const char* const WITH_POINTS =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
    R"(<ellipse cx="100" cy="50" rx="100" ry="50" fill="#00ff00"/>)"
    R"(<circle data-adjustable-point="0" cx="20" cy="10" r="0"/>)"
    R"(<rect data-adjustable-point="1" x="180px" y="90" width="0" height="0"/>)"
    R"(<circle data-adjustable-point="2" cx="0.5" cy="2" r="0"/></svg>)";

// Paints the item at its drawn size on a transparent ground, so an untouched pixel has alpha 0. An
// empty item gets a 1 x 1 image, because a painter cannot work on an image without pixels.
QImage render(SvgItem& item)
{
    const QSize size = item.boundingRect().size().toSize();
    QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    painter.end();
    return image;
}

class SvgItemFillTest : public ::testing::TestWithParam<const char*>
{
};

// Runs once for each way of giving the fill. The red check comes first, so the later blue can only
// result from setFillColor.
TEST_P(SvgItemFillTest, RecolouringChangesPixelsAndDocument)
{
    SvgItem item(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(item.isValid());
    EXPECT_EQ(render(item).pixel(50, 50), qRgb(255, 0, 0));

    item.setFillColor(QColor(0, 0, 255));
    EXPECT_EQ(render(item).pixel(50, 50), qRgb(0, 0, 255));
    const QString text = item.toSvgText();
    EXPECT_TRUE(text.contains(QStringLiteral("fill=\"#0000ff\""))) << text.toStdString();

    // The recoloured text loads as the same blue drawing.
    SvgItem copy(text);
    // The copy has no fill colour set, so its blue must come from the text alone.
    EXPECT_EQ(render(copy).pixel(50, 50), qRgb(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(FillSources, SvgItemFillTest,
                         ::testing::Values(FILL_ATTRIBUTE, FILL_STYLE, FILL_INHERITED));

// 128 / 255 is 0.50196, written with four significant digits as 0.502. The pixel checks allow 2
// steps for rounding in the blend.
TEST(SvgItemTest, OpacityMakesTheFillTranslucent)
{
    SvgItem item(QString::fromUtf8(FILL_ATTRIBUTE));
    item.setFillColor(QColor(0, 0, 255));
    item.setFillOpacity(128);
    // pixelColor undoes the premultiplied storage, so blue reads about 255 even at half opacity.
    const QColor pixel = render(item).pixelColor(50, 50);
    EXPECT_NEAR(pixel.alpha(), 128, 2);
    EXPECT_NEAR(pixel.blue(), 255, 2);
    EXPECT_EQ(pixel.red(), 0);
    EXPECT_TRUE(item.toSvgText().contains(QStringLiteral("fill-opacity=\"0.502\"")));

    // Values above 255 are clamped, which makes the square fully opaque again.
    item.setFillOpacity(1000);
    EXPECT_EQ(item.fillOpacity(), 255);
    EXPECT_EQ(qAlpha(render(item).pixel(50, 50)), 255);
}

// The rectangle inherits "none" from its group and has only a stroke at the edge, so the centre
// stays transparent. The marker is a circle with a fill of its own and would be recoloured but for
// its point attribute.
TEST(SvgItemTest, UnfilledShapesAndMarkersKeepTheirFill)
{
    const QString svg = QStringLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<g fill="none"><rect x="0" y="0" width="100" height="100" stroke="#000000"/></g>)"
        R"(<circle data-adjustable-point="0" cx="5" cy="5" r="0" fill="#123456"/></svg>)");
    SvgItem item(svg);
    item.setFillColor(QColor(0, 0, 255));
    EXPECT_EQ(qAlpha(render(item).pixel(50, 50)), 0);
    EXPECT_FALSE(item.toSvgText().contains(QStringLiteral("#0000ff")));
    EXPECT_TRUE(item.toSvgText().contains(QStringLiteral("#123456")));
}

TEST(SvgItemTest, DeclaredPointsFollowTheSize)
{
    SvgItem item(QString::fromUtf8(WITH_POINTS));
    ASSERT_EQ(item.adjustablePointCount(), 3);
    EXPECT_EQ(item.adjustablePointPos(0), QPointF(20, 10));
    // The document gives this x as "180px"; the suffix is stripped.
    EXPECT_EQ(item.adjustablePointPos(1), QPointF(180, 90));
    EXPECT_EQ(item.adjustablePointPos(2), QPointF(0.5, 2));

    // Width doubles and height halves against the 200 x 100 view box, so (20, 10) becomes (40, 5)
    // and (180, 90) becomes (360, 45).
    item.setSize(QSizeF(400, 50));
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 400, 50));
    EXPECT_EQ(item.adjustablePointPos(0), QPointF(40, 5));
    EXPECT_EQ(item.adjustablePointPos(1), QPointF(360, 45));
    // Index 3 equals the count and is the first one out of range.
    EXPECT_EQ(item.adjustablePointPos(3), QPointF());

    // Colouring and reloading the coloured text keeps the points.
    item.setFillColor(Qt::red);
    // The size of 400 x 50 outlives the new document, so point 1 is still scaled to (360, 45).
    item.resetSvgContent(item.toSvgText());
    EXPECT_EQ(item.adjustablePointCount(), 3);
    EXPECT_EQ(item.adjustablePointPos(1), QPointF(360, 45));
}

TEST(SvgItemTest, NegativeSizeKeepsTheNativeSize)
{
    SvgItem item(QString::fromUtf8(WITH_POINTS));
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 200, 100));
    item.setSize(QSizeF(50, 50));
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 50, 50));
    // A single negative side brings back the full native size, and the points return to their
    // unscaled positions.
    item.setSize(QSizeF(-1, 30));
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(item.adjustablePointPos(0), QPointF(20, 10));
}

TEST(SvgItemTest, EmptyItemForInvalidText)
{
    // Each text fails differently: no root element, no markup, a root other than svg, and an svg
    // root cut off inside a tag.
    const char* const texts[] = {"", "not svg at all", "<html><body/></html>",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg"><rect)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SvgItem item(QString::fromUtf8(text));
        item.setFillColor(Qt::blue);
        // A size set on an invalid item must not give it an area.
        item.setSize(QSizeF(10, 10));
        EXPECT_FALSE(item.isValid());
        EXPECT_TRUE(item.boundingRect().isEmpty());
        EXPECT_EQ(item.adjustablePointCount(), 0);
        EXPECT_TRUE(item.toSvgText().isEmpty());
        // Has no expectation; it runs paint on an empty item, which must draw nothing and not
        // fail.
        render(item);
    }

    // A valid document afterwards brings the item back.
    SvgItem item(QStringLiteral("broken"));
    // No size was set on this item, so it takes the new document's native 100 x 100.
    item.resetSvgContent(QString::fromUtf8(FILL_ATTRIBUTE));
    EXPECT_TRUE(item.isValid());
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 100, 100));
}

}  // namespace
}  // namespace Gui
}  // namespace Zelbor

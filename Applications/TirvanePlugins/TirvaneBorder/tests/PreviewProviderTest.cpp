// The border gallery's pictures: the sample photograph with the border painted in or around it.
#include <TirvaneBorder/UI/PreviewProvider.h>

#include <QImage>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

// Leaves the name unset: the pictures depend on the shape and the settings alone.
DovizIded::BorderInfo Border(DovizIded::BorderInfoDetails::BorderShapeType shape, double width)
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    info.RenderingSettings().BorderShape = shape;
    info.RenderingSettings().Width = width;
    info.RenderingSettings().Color = Proc::Color(255, 0, 255, 255);
    return info;
}

// Builds the expected photograph from the same picture as the provider. Fast scaling picks
// existing pixels without blending, so colours can be compared exactly, and ignoring the aspect
// ratio gives precisely the size asked for.
QImage Sample(const QSize& size)
{
    return QImage(PreviewProvider::STUB_PIC)
        .convertToFormat(QImage::Format_ARGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TEST(BorderPreviewProviderTest, KeepsTheAskedSizeForBordersInsideThePicture)
{
    using namespace DovizIded::BorderInfoDetails;
    const PreviewProvider provider;
    // The four shapes whose border is drawn over the photograph, so the picture does not have to
    // grow.
    for (const BorderShapeType shape : {Border2D, Rect, RectDouble, RectDoubleCrossed}) {
        const DovizIded::BorderInfo info = Border(shape, 1.0);
        // The framed height keeps the 0.5 terms of its rounding.
        EXPECT_EQ(provider.GetPreviewSize(QSize(120, 90), info).width(), 120) << shape;
        EXPECT_NEAR(provider.GetPreviewSize(QSize(120, 90), info).height(), 90, 1) << shape;
        const QImage picture = provider.GetPreview(QSize(120, 90), info).toImage();
        EXPECT_EQ(picture.size(), QSize(120, 90)) << shape;
        // The middle of the photograph stays untouched.
        EXPECT_EQ(picture.pixelColor(60, 45), Sample(QSize(120, 90)).pixelColor(60, 45)) << shape;
    }
}

TEST(BorderPreviewProviderTest, FramesTheMiddleOfThePhotographInABand)
{
    const PreviewProvider provider;
    const DovizIded::BorderInfo info = Border(DovizIded::BorderInfoDetails::BorderSimple, 0.75);
    EXPECT_EQ(provider.GetPreviewSize(QSize(100, 100), info), QSize(100, 100));
    const QImage picture = provider.GetPreview(QSize(100, 100), info).toImage();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    // Scaled to the whole 100 x 100, not to the 84 x 84 opening: the band covers the photograph's
    // edges, and the pixels inside stay at their own coordinates.
    const QImage sample = Sample(QSize(100, 100));
    // Margins ceil(7.5) = 8: the band around (8, 8, 84, 84), the photograph's own pixels inside.
    for (const QPoint at :
         {QPoint(2, 50), QPoint(97, 50), QPoint(50, 3), QPoint(50, 96), QPoint(1, 1), QPoint(98, 98)})
        EXPECT_EQ(picture.pixelColor(at), QColor(255, 0, 255)) << at.x() << "," << at.y();
    // (9, 9) and (90, 90) lie just within the opening, which runs from 8 to 91, so a band one or
    // two pixels too wide would be noticed.
    for (const QPoint at : {QPoint(9, 9), QPoint(50, 50), QPoint(90, 90)})
        EXPECT_EQ(picture.pixelColor(at), sample.pixelColor(at)) << at.x() << "," << at.y();
}

TEST(BorderPreviewProviderTest, GivesNullPicturesForAnInvalidSizeOrAShapeWithoutAPainter)
{
    const PreviewProvider provider;
    // Two negative sides make an invalid QSize; the answer is a null picture.
    EXPECT_TRUE(
        provider.GetPreview(QSize(-1, -1), Border(DovizIded::BorderInfoDetails::BorderSimple, 0.3)).isNull());
    const DovizIded::BorderInfo unknown =
        Border(static_cast<DovizIded::BorderInfoDetails::BorderShapeType>(42), 0.3);
    EXPECT_TRUE(provider.GetPreview(QSize(80, 80), unknown).isNull());
    // Without a painter there are no margins to add, so the size comes back as asked even though
    // the picture is null.
    EXPECT_EQ(provider.GetPreviewSize(QSize(80, 80), unknown), QSize(80, 80));
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

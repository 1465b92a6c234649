// The collage gallery's pictures: one per grid, drawn on the dark ground.
#include "CollageTestSupport.h"

#include <TirvaneCollage/UI/PreviewProvider.h>

#include <QImage>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

// Checks what the preview provider draws and which pictures it keeps. TwoCells varies only the
// spacing's width and colour on a shared layout, so tests can tell those apart from a change of
// grid. Each test has its own provider, and within a test the order of requests matters, because
// the first real picture of a grid is the one kept.
DovizIded::CollageInfo TwoCells(double width, const Proc::Color& colour)
{
    DovizIded::CollageInfo info = TwoCellsLayout();
    info.RenderingSettings().Width = width;
    info.RenderingSettings().Color = colour;
    return info;
}

TEST(CollagePreviewProviderTest, DrawsTheSpacingInTheLayoutsColourOnTheDarkGroundAtTheAskedWidth)
{
    const PreviewProvider provider;
    const QImage image = provider.GetPreview(QSize(140, 140), TwoCells(0.2, {255, 0, 0, 255})).toImage();
    ASSERT_EQ(image.size(), QSize(140, 140));
    // Spacing ceil(140 x 0.2 / 10) = 3 around and between the cells of a 140-wide canvas (cell width 70).
    for (const QPoint at : {QPoint(1, 70), QPoint(138, 70), QPoint(70, 1), QPoint(70, 138), QPoint(70, 70)})
        EXPECT_EQ(image.pixelColor(at), QColor(255, 0, 0)) << at.x() << "," << at.y();
    // One point in the upper left and one in the lower right, both well clear of the 3-pixel
    // spacing, so the ground shows.
    for (const QPoint at : {QPoint(40, 35), QPoint(100, 105)})
        EXPECT_EQ(image.pixelColor(at), PreviewProvider::STUB_COLOR) << at.x() << "," << at.y();
}

TEST(CollagePreviewProviderTest, KeepsOnePicturePerGridWhateverTheSpacingColourOrSize)
{
    const PreviewProvider provider;
    const QPixmap first = provider.GetPreview(QSize(100, 100), TwoCells(0.2, {255, 0, 0, 255}));
    const QPixmap again = provider.GetPreview(QSize(300, 300), TwoCells(0.9, {0, 255, 0, 255}));
    // Equal cache keys mean the same pixmap, so the later request for 300 x 300 still gets the 100
    // x 100 picture.
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(again.size(), QSize(100, 100));

    DovizIded::CollageInfo other = TwoCells(0.2, {255, 0, 0, 255});
    // The same squares grouped differently make another grid, and so another picture.
    other.RenderingSettings().Cells = {{0, 2}, {1, 3}};
    EXPECT_NE(provider.GetPreview(QSize(100, 100), other).cacheKey(), first.cacheKey());
}

TEST(CollagePreviewProviderTest, KeepsNoNullPictureAndGivesAGridWithoutRowsThePlainGround)
{
    const PreviewProvider provider;
    // Had this null picture been kept, the next request, for the same grid, would get it instead
    // of an 80 x 80 one.
    EXPECT_TRUE(provider.GetPreview(QSize(-1, -1), TwoCells(0.2, {255, 0, 0, 255})).isNull());
    EXPECT_EQ(provider.GetPreview(QSize(80, 80), TwoCells(0.2, {255, 0, 0, 255})).size(), QSize(80, 80));

    DovizIded::CollageInfo empty = TwoCells(0.2, {255, 0, 0, 255});
    empty.RenderingSettings().Rows = 0;
    const QImage plain = provider.GetPreview(QSize(50, 40), empty).toImage();
    ASSERT_EQ(plain.size(), QSize(50, 40));
    // Both opposite corners and the middle: the ground fills the whole picture.
    for (const QPoint at : {QPoint(0, 0), QPoint(25, 20), QPoint(49, 39)})
        EXPECT_EQ(plain.pixelColor(at), PreviewProvider::STUB_COLOR);
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

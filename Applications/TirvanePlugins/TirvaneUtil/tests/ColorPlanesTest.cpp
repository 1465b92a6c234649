/*
 * Drives the colour-selection planes and the hue-and-plane picker with synthetic pictures and
 * mouse events, then checks the selection point, the reported colour and the painted marker. The
 * pictures are built so that a pixel's colour tells where it lies, which lets an expected colour
 * be worked out from a click position. Plane tests set the picture first, then the grid or size,
 * and only then click or call SetColor. The picker tests go through the whole widget, where the
 * slider holds the hue and the plane holds saturation and value.
 */
#include <TirvaneUtil/UI/ColorPicker/PickerColorSelectPlane.h>
#include <TirvaneUtil/UI/ColorPicker/SwatchesColorSelectPlane.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::Click;
using Testing::SendMouse;

// A picture whose every pixel has its own colour: red is x, green is y.
QPixmap CoordinatePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The modulo keeps each channel within 0 to 255, so colours are unique only up to 256 pixels
    // each way; a wider picture would repeat them.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
    return QPixmap::fromImage(image);
}

// The swatches picture of the dialog's layout: flat cells, each of its own colour.
QPixmap SwatchesPicture(int columns, int rows, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // Integer division: 240 / 12 and 200 / 10 both give cells of 20 pixels. Sizes that do not
    // divide evenly would leave a strip at the right or bottom that is never painted, and a new
    // QImage starts uninitialised.
    const int cw = width / columns;
    const int ch = height / rows;
    // With 12 columns and 10 rows the largest channels are 11 * 20 = 220 and 9 * 25 = 225, so each
    // cell's colour stays valid and distinct.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            painter.fillRect(column * cw, row * ch, cw, ch, QColor(column * 20, row * 25, 100));
    painter.end();
    return QPixmap::fromImage(image);
}

// The parent owns the returned plane. Its size is fixed to the picture's, so a widget position is
// also a pixel position in the picture.
PickerPlane* MakePickerPlane(QWidget* parent, const QPixmap& picture)
{
    auto* plane = new PickerPlane(parent);
    plane->SetColorPixmap(picture);
    plane->setFixedSize(picture.size());
    return plane;
}

TEST(BaseColorSelectPlaneTest, AClickReportsThePixelUnderIt)
{
    QWidget window;
    PickerPlane* plane = MakePickerPlane(&window, CoordinatePicture(200, 100));
    QSignalSpy changed(plane, &BaseColorSelectPlane::colorChanged);
    Click(plane, QPoint(123, 45));
    ASSERT_EQ(changed.count(), 1);  // the press selects; the release does nothing
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(123, 45, 7));
    EXPECT_EQ(plane->GetColor(), QColor(123, 45, 7));
}

TEST(BaseColorSelectPlaneTest, AMissingColourHidesTheMarkerAndKeepsTheLastPoint)
{
    SwatchesColorSelectPlane plane;
    plane.SetColorPixmap(SwatchesPicture(12, 10, 240, 200));
    plane.SetCountSwatches(12, 10);
    plane.resize(240, 200);
    // Red 40 is column 2 and green 50 is row 2, so the selected point is the centre of that cell:
    // 2 * 20 + 10 = 50 both ways.
    plane.SetColor(QColor(40, 50, 100));
    ASSERT_TRUE(plane.HasSelection());
    EXPECT_EQ(plane.SelectionPoint(), QPoint(50, 50));
    // No cell has this colour. The selection goes, yet GetColor still answers from the last point.
    plane.SetColor(QColor(1, 2, 3));
    EXPECT_FALSE(plane.HasSelection());
    EXPECT_EQ(plane.GetColor(), QColor(40, 50, 100));
}

TEST(BaseColorSelectPlaneTest, TheMarkerIsCentredOnTheSelectionWithIntegerHalves)
{
    QWidget window;
    PickerPlane* plane = MakePickerPlane(&window, QPixmap(CoordinatePicture(200, 100)));
    QPixmap white(200, 100);
    white.fill(Qt::white);
    // Plain white replaces the coordinate picture so that the red marker's edges can be read from
    // single pixels.
    plane->SetColorPixmap(white);
    // An odd size makes the rounding visible: 9 / 2 is 4, so a marker centred on (100, 50) covers
    // x from 96 to 104 and y from 46 to 54.
    QPixmap marker(9, 9);
    marker.fill(Qt::red);
    plane->SetSelectPixmap(marker);
    SendMouse(plane, QEvent::MouseButtonPress, QPoint(100, 50));
    const QImage shot = plane->grab().toImage();
    EXPECT_EQ(shot.pixelColor(96, 50), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(104, 50), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(95, 50), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(105, 50), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(100, 46), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(100, 45), QColor(Qt::white));
}

TEST(SwatchesColorSelectPlaneTest, AClickSnapsToTheCentreOfItsCell)
{
    SwatchesColorSelectPlane plane;
    plane.SetColorPixmap(SwatchesPicture(12, 10, 240, 200));
    plane.SetCountSwatches(12, 10);
    plane.resize(240, 200);
    QSignalSpy changed(&plane, &BaseColorSelectPlane::colorChanged);
    // 25 / 20 is column 1 and 41 / 20 is row 2, so the point snaps to (30, 50) and the colour is
    // (1 * 20, 2 * 25, 100).
    SendMouse(&plane, QEvent::MouseButtonPress, QPoint(25, 41));
    EXPECT_EQ(plane.SelectionPoint(), QPoint(30, 50));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(20, 50, 100));
}

TEST(SwatchesColorSelectPlaneTest, WithoutAGridAClickSelectsNothing)
{
    SwatchesColorSelectPlane plane;
    plane.SetColorPixmap(SwatchesPicture(12, 10, 240, 200));
    plane.resize(240, 200);
    QSignalSpy changed(&plane, &BaseColorSelectPlane::colorChanged);
    SendMouse(&plane, QEvent::MouseButtonPress, QPoint(25, 41));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(plane.HasSelection());
    // This colour is in the picture, at column 1 and row 2, but without SetCountSwatches there are
    // no cells to search.
    plane.SetColor(QColor(20, 50, 100));
    EXPECT_FALSE(plane.HasSelection());
}

struct PickerCase
{
    QColor color;
    QPoint point;
    int hue;
};

TEST(PickerColorSelectPlaneTest, SetColorSelectsSaturationAndValueAndKeepsTheHueOfGreys)
{
    PickerColorSelectPlane picker;
    QSignalSpy changed(&picker, &PickerColorSelectPlane::colorChanged);
    // Green puts the slider at 120, which gives the greys below a hue to keep.
    picker.SetColor(QColor(0, 255, 0));
    ASSERT_EQ(picker.HueSlider()->value(), 120);
    // The cases share one picker, so their order counts: white and black have no hue and must
    // leave 120 alone, while red moves it to 0 and comes last. Saturation runs along x from 0 to
    // 215, and value runs down y from full at 0 to none at 154.
    const PickerCase cases[] = {
        {QColor(255, 255, 255), QPoint(0, 0), 120},
        {QColor(0, 0, 0), QPoint(0, 154), 120},
        {QColor(255, 0, 0), QPoint(215, 0), 0},
    };
    for (const PickerCase& c : cases) {
        picker.SetColor(c.color);
        EXPECT_EQ(picker.Plane()->SelectionPoint(), c.point) << c.color.name().toStdString();
        EXPECT_EQ(picker.HueSlider()->value(), c.hue) << c.color.name().toStdString();
    }
    EXPECT_EQ(picker.GetColor(), QColor(255, 0, 0));
    // Colours set by code are not reported; the signal stays silent through all four SetColor
    // calls.
    EXPECT_EQ(changed.count(), 0);
}

TEST(PickerColorSelectPlaneTest, Hue360ShowsTheImageOfHue0AndReportsTheColourUnderTheMarker)
{
    PickerColorSelectPlane picker;
    picker.SetColor(QColor(255, 0, 0));
    const QImage hue0 = picker.Plane()->pixmap(Qt::ReturnByValue).toImage();
    QSignalSpy changed(&picker, &PickerColorSelectPlane::colorChanged);
    picker.HueSlider()->setValue(360);
    EXPECT_EQ(picker.Plane()->pixmap(Qt::ReturnByValue).toImage(), hue0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(255, 0, 0));
    // The marker stays at full saturation and value, so hue 240 reports pure blue.
    picker.HueSlider()->setValue(240);
    EXPECT_EQ(changed.at(1).at(0).value<QColor>(), QColor(0, 0, 255));
}

TEST(PickerColorSelectPlaneTest, DraggingOutsideStaysOnTheBorder)
{
    PickerColorSelectPlane picker;
    picker.SetColor(QColor(255, 0, 0));
    PickerPlane* plane = picker.Plane();
    SendMouse(plane, QEvent::MouseButtonPress, QPoint(10, 10));
    // Each coordinate is clamped on its own: 500 becomes 215 and -40 becomes 0.
    SendMouse(plane, QEvent::MouseMove, QPoint(500, -40));
    EXPECT_EQ(plane->SelectionPoint(), QPoint(215, 0));
    SendMouse(plane, QEvent::MouseMove, QPoint(-3, 900));
    EXPECT_EQ(plane->SelectionPoint(), QPoint(0, 154));
    // The bottom row has value 0, so the colour there is black whatever the hue.
    EXPECT_EQ(picker.GetColor(), QColor(0, 0, 0));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

// The tool's theme style sheets as the panel shows them: a picture on every paint-mode button and on the
// step back, the transparent choice as a checkerboard and the fixed colours as swatches of their colour, in
// both themes.
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include "../src/UI/Ui_EraseBackgroundToolsWidget.h"
#include "PanelTestSupport.h"

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Utils/ModuleNames.h>

#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSlider>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

QString ThemeStyleSheet(const char* theme)
{
    QFile file(QStringLiteral(":/resources/themes/%1/TirvaneBackgroundRemove/style.qss").arg(theme));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The number of pixels of the picture for which the condition holds.
int CountPixels(const QImage& image, const std::function<bool(const QColor&)>& condition)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (condition(image.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

class EraseBackgroundThemeTest : public ::testing::TestWithParam<const char*>
{
protected:
    EraseBackgroundThemeTest() : panel(registry)
    {
        panel.resize(400, 700);
        panel.setStyleSheet(ThemeStyleSheet(GetParam()));
        panel.show();
        QApplication::processEvents();
    }

    Ui_EraseBackgroundToolsWidget& Ui() { return panel.Ui(); }

    std::shared_ptr<Testing::QuietPaintTool> registry = std::make_shared<Testing::QuietPaintTool>();
    EraseBackgroundToolsWidget panel;
};

// The application's look and feel, over the application's module list, takes the tool's sheet into the theme.
TEST_P(EraseBackgroundThemeTest, TheThemeComposesTheToolsStyleSheet)
{
    const QString sheet = ThemeStyleSheet(GetParam());
    ASSERT_FALSE(sheet.isEmpty());
    App::LookAndFeelManager lookAndFeel(ioPath(), std::string(), Configuration::GetModuleNames(),
                                        std::list<std::string>());
    lookAndFeel.ApplyTheme(GetParam());
    EXPECT_TRUE(QString::fromStdString(lookAndFeel.GetStyleSheet()).contains(sheet));
}

// Each page's paint-mode buttons, the step back and the colour picker's way to its dialog show a picture
// that is drawn, not an empty square.
TEST_P(EraseBackgroundThemeTest, EveryModeButtonAndTheStepBackShowAPicture)
{
    const std::vector<std::pair<int, std::vector<QAbstractButton*>>> pages = {
        {0,
         {Ui().brushForegroundButton, Ui().brushBackgroundButton, Ui().eraseBrushButton, Ui().lassoPlusButton,
          Ui().lassoMinusButton}},
        {1, {Ui().maskForegroundButton, Ui().maskBackgroundButton, Ui().refineEdgeButton, Ui().backButton}},
        {2,
         {Ui().backButton, Ui().colorPicker->findChild<QAbstractButton*>(QStringLiteral("dialogButton"))}}};
    for (const auto& [page, buttons] : pages) {
        Ui().stackedWidget->setCurrentIndex(page);
        QApplication::processEvents();
        for (QAbstractButton* button : buttons) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->objectName().toStdString() + " on page " + std::to_string(page));
            button->ensurePolished();
            ASSERT_FALSE(button->icon().isNull());
            EXPECT_EQ(button->iconSize(), QSize(20, 20));
            const QImage picture = button->icon().pixmap(20, 20).toImage();
            EXPECT_GT(CountPixels(picture, [](const QColor& colour) { return colour.alpha() > 128; }), 10);
        }
    }
}

// The transparent choice is a checkerboard of light and grey cells; white, grey and black are swatches of
// that colour inside a frame.
TEST_P(EraseBackgroundThemeTest, BackgroundChoicesShowTheirBackground)
{
    Ui().stackedWidget->setCurrentIndex(2);
    QApplication::processEvents();
    const QImage transparent = Ui().toolButtonTransparent->grab().toImage();
    EXPECT_GT(CountPixels(transparent, [](const QColor& c) { return c.lightness() > 240; }), 40);
    EXPECT_GT(
        CountPixels(transparent, [](const QColor& c) { return c.lightness() > 180 && c.lightness() < 220; }),
        40);

    const std::vector<std::pair<QToolButton*, QColor>> swatches = {
        {Ui().toolButtonColor1, QColor(255, 255, 255)},
        {Ui().toolButtonColor2, QColor(146, 146, 146)},
        {Ui().toolButtonColor3, QColor(0, 0, 0)}};
    for (const auto& [button, colour] : swatches) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->text().isEmpty());
        const QImage picture = button->grab().toImage();
        ASSERT_GE(picture.width(), 16);
        ASSERT_GE(picture.height(), 16);
        // Everything but the frame is the colour.
        const QImage inside = picture.copy(picture.rect().adjusted(3, 3, -3, -3));
        EXPECT_EQ(CountPixels(inside, [colour](const QColor& c) { return c.rgb() == colour.rgb(); }),
                  inside.width() * inside.height());
    }
}

// "Shift edges" (-3 to 3) is a plain slider whose groove fills from its centre: at 0 a thin groove with a
// handle in the middle, no box filled over its whole height; at 2 the fill lies between the centre and the
// handle only.
TEST_P(EraseBackgroundThemeTest, ShiftEdgesIsAThinGrooveFilledFromItsCentre)
{
    Ui().stackedWidget->setCurrentIndex(2);
    QApplication::processEvents();
    QSlider* slider = Ui().morphSlider->Slider();
    ASSERT_NE(slider, nullptr);
    ASSERT_LT(slider->minimum(), 0);
    const QColor background(slider->property("bgColor").toString());
    const QColor fill(slider->property("fillColor").toString());
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <
               30;
    };

    Ui().morphSlider->SetValue(0);
    QApplication::processEvents();
    QImage picture = slider->grab().toImage();
    ASSERT_GE(picture.height(), 12);
    // The groove is a band of a few rows, not the slider's whole height.
    const int grooveRows = [&] {
        int rows = 0;
        for (int y = 0; y < picture.height(); ++y)
            rows += near(picture.pixelColor(picture.width() / 8, y), background) ? 1 : 0;
        return rows;
    }();
    EXPECT_GT(grooveRows, 0);
    EXPECT_LE(grooveRows, picture.height() / 2);
    EXPECT_EQ(CountPixels(picture, [&](const QColor& c) { return near(c, fill); }), 0);

    Ui().morphSlider->SetValue(2);
    QApplication::processEvents();
    picture = slider->grab().toImage();
    const QImage left = picture.copy(0, 0, picture.width() / 2 - 2, picture.height());
    const QImage right = picture.copy(picture.width() / 2 + 2, 0, picture.width() / 2 - 2, picture.height());
    EXPECT_EQ(CountPixels(left, [&](const QColor& c) { return near(c, fill); }), 0);
    EXPECT_GT(CountPixels(right, [&](const QColor& c) { return near(c, fill); }), 10);
}

INSTANTIATE_TEST_SUITE_P(Themes, EraseBackgroundThemeTest, ::testing::Values("Light", "Dark"));

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

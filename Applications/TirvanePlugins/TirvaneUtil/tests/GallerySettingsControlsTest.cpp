// The settings controls built from a gallery preset's control descriptions: which names make which
// controls, their lines and captions, rebuilding only for another preset, and values in and out.
#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>
#include <TirvaneUtil/UI/Gallery/GallerySettingsControls.h>
#include <TirvaneUtil/UI/Sliders/IWidgetNameAccessible.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Serves both as the translation context given to the controls and as the one OneTextTranslator
// answers to, so a change here reaches both sides.
const char* const CONTEXT = "Zelbor::Tirvane::SettingsPanel";

// Leaves the range fields at their defaults, so tests that check converted values use Slider
// instead.
GalleryControlItem Item(const std::string& name, const std::string& title, bool before = false,
                        bool after = false)
{
    GalleryControlItem item;
    item.name = name;
    item.title = title;
    item.lineBefore = before;
    item.lineAfter = after;
    return item;
}

// Gives the two ends of a linear mapping: minUi corresponds to minCore and maxUi to maxCore. The
// name doubles as the caption.
GalleryControlItem Slider(const std::string& name, int minUi, double minCore, int maxUi, double maxCore)
{
    GalleryControlItem item = Item(name, name);
    item.minUi = minUi;
    item.minCore = minCore;
    item.maxUi = maxUi;
    item.maxCore = maxCore;
    return item;
}

// Translates one text of the panel's context, as a loaded catalogue would.
class OneTextTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // QLatin1String makes this a comparison of the characters; comparing the bare const char*
        // values would compare addresses.
        if (QLatin1String(context) == QLatin1String(CONTEXT) &&
            QLatin1String(source) == QLatin1String("Spacing:"))
            return QStringLiteral("Abstand:");
        // A null string means "no translation here", and Qt then falls back to the source text.
        return QString();
    }
    // A QTranslator with nothing loaded counts as empty, and Qt announces no language change when
    // an empty one is installed.
    bool isEmpty() const override { return false; }
};

class GallerySettingsControlsTest : public ::testing::Test
{
protected:
    GallerySettingsControlsTest() : layout(new QVBoxLayout(&panel)), controls(*layout, panel, CONTEXT) {}

    void Build(const std::string& preset, const std::vector<GalleryControlItem>& items)
    {
        // Keeps the finished flag of each notification in order, so a test can tell moves (false)
        // from a release or final choice (true), and can see that nothing was reported at all.
        controls.Build(preset, items, [this](bool finished) { changes.push_back(finished); });
    }

    // Takes the first label with text, since a control may also hold labels that are still empty.
    // The name must belong to a built control, because the result of Get is used unchecked.
    QString Caption(const std::string& name) const
    {
        const QWidget* widget = controls.Get(name)->GetWidget();
        for (const QLabel* label : widget->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                return label->text();
        }
        return QString();
    }

    // The order of these members matters: the layout is installed on the panel, and the controls
    // are constructed from both. On destruction the controls go first, while the panel and the
    // layout it owns still exist.
    QWidget panel;
    QVBoxLayout* layout;
    GallerySettingsControls controls;
    std::vector<bool> changes;
};

TEST_F(GallerySettingsControlsTest, NamesChooseTheControlAndUnknownOnesAreSkipped)
{
    // "colorOutline" shows that the start of the name is enough to choose a picker. "opacityLevel"
    // matches neither kind, and "Slider" shows that the match is case-sensitive.
    Build("first",
          {Item("color", "Background Color", true), Item("sliderWidth", "Spacing:", false, true),
           Item("colorOutline", "Outline"), Item("opacityLevel", "Opacity"), Item("Slider", "Upper")});
    const struct
    {
        const char* name;
        bool slider;
        bool picker;
        std::size_t lines;
    } cases[] = {
        {"color", false, true, 1},         {"sliderWidth", true, false, 1}, {"colorOutline", false, true, 0},
        {"opacityLevel", false, false, 0}, {"Slider", false, false, 0},
    };
    for (const auto& expected : cases) {
        IWidgetNameAccessible* control = controls.Get(expected.name);
        // For a skipped name Get returns null, and dynamic_cast of null is null again, so the same
        // two checks cover built and skipped names.
        EXPECT_EQ(dynamic_cast<LinearConversionSlider*>(control) != nullptr, expected.slider)
            << expected.name;
        EXPECT_EQ(dynamic_cast<ColorPickerWidgetLabeled*>(control) != nullptr, expected.picker)
            << expected.name;
        EXPECT_EQ(controls.GetLines(expected.name).size(), expected.lines) << expected.name;
        if (control) {
            EXPECT_EQ(control->GetWidget()->objectName().toStdString(), expected.name);
        }
    }
    // In the layout, in description order, lines where asked.
    std::vector<std::string> order;
    // Lines carry the object name "line". "color" asks for one before itself and "sliderWidth" for
    // one after, which puts them at positions 0 and 3; the skipped names leave no gap.
    for (int i = 0; i < layout->count(); ++i)
        order.push_back(layout->itemAt(i)->widget()->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"line", "color", "sliderWidth", "line", "colorOutline"}));
}

TEST_F(GallerySettingsControlsTest, ControlsAreRebuiltOnlyForAnotherPreset)
{
    Build("first", {Item("color", "Colour", true), Item("sliderWidth", "Width")});
    // QPointer turns null when its widget is destroyed, which tells a kept control from a rebuilt
    // one.
    QPointer<QWidget> picker = controls.Get("color")->GetWidget();
    QPointer<QWidget> line = controls.GetLines("color").front();
    // The preset name alone decides: under the same name the different item list is ignored.
    Build("first", {Item("sliderRadius", "Rounding")});
    EXPECT_TRUE(picker);
    EXPECT_FALSE(controls.Has("sliderRadius"));
    Build("second", {Item("sliderRadius", "Rounding")});
    // Checked with no event loop in between, so the old widgets must be deleted within Build
    // itself; deleteLater would leave these pointers set.
    EXPECT_FALSE(picker);
    EXPECT_FALSE(line);
    EXPECT_FALSE(controls.Has("color"));
    EXPECT_TRUE(controls.Has("sliderRadius"));
    // The old picker, its line and the old slider have left the layout, and only the new slider
    // remains.
    EXPECT_EQ(layout->count(), 1);
}

TEST_F(GallerySettingsControlsTest, SlidersMapTheirRangeAndReportMovesAndReleases)
{
    Build("first", {Slider("sliderWidth", 1, 0.01, 100, 1.0), Slider("sliderRadius", 0, 0.0, 100, 1.0)});
    auto* width = dynamic_cast<LinearConversionSlider*>(controls.Get("sliderWidth"));
    ASSERT_NE(width, nullptr);
    // One UI step is (1.0 - 0.01) / (100 - 1) = 0.01, so 37 becomes 0.01 + 36 * 0.01 = 0.37.
    width->ApplySliderValue(37);
    double value = 0;
    ASSERT_TRUE(controls.GetValue("sliderWidth", value));
    EXPECT_NEAR(value, 0.37, 1e-9);
    ASSERT_FALSE(changes.empty());
    // The last report is a finished one and the first is not, so a single applied value produces
    // at least two notifications.
    EXPECT_TRUE(changes.back());
    EXPECT_FALSE(changes.front());

    changes.clear();
    // The reverse conversion: 0.2 of a 0 to 1 core range is 20 on the 0 to 100 scale. Setting from
    // code must stay silent, or loading values would look like user edits.
    ASSERT_TRUE(controls.SetValue("sliderRadius", 0.2));
    EXPECT_EQ(dynamic_cast<AbstractSliderWidget*>(controls.Get("sliderRadius"))->GetValue(), 20);
    EXPECT_TRUE(changes.empty());
    // Neither name was built for this preset; both directions answer false instead of failing.
    EXPECT_FALSE(controls.SetValue("color", 0.5));
    EXPECT_FALSE(controls.GetValue("missing", value));
}

TEST_F(GallerySettingsControlsTest, ColoursComeAndGoWithoutNotifyingFromCode)
{
    Build("first", {Item("color", "Colour")});
    const Proc::Color red(255, 0, 0, 200);
    ASSERT_TRUE(controls.SetColor("color", red));
    EXPECT_TRUE(changes.empty());
    Proc::Color read;
    ASSERT_TRUE(controls.GetColor("color", read));
    EXPECT_TRUE(read == red);
    auto* picker = dynamic_cast<ColorPickerWidgetLabeled*>(controls.Get("color"));
    // Emitting the picker's signal by hand stands in for a user's choice. It arrives as exactly
    // one notification, already finished.
    emit picker->GetColorPicker()->colorChanged(QColor(Qt::blue));
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_FALSE(controls.SetColor("sliderWidth", red));
}

TEST_F(GallerySettingsControlsTest, CaptionsFollowTheLanguage)
{
    const std::vector<GalleryControlItem> items = {Item("sliderWidth", "Spacing:")};
    Build("first", items);
    EXPECT_EQ(Caption("sliderWidth"), QStringLiteral("Spacing:"));
    OneTextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Retitle is given the descriptions again because they hold the source titles, from which the
    // captions are looked up anew without rebuilding the controls. That is also how the source
    // text returns once the translator is removed.
    controls.Retitle(items);
    EXPECT_EQ(Caption("sliderWidth"), QStringLiteral("Abstand:"));
    QCoreApplication::removeTranslator(&translator);
    controls.Retitle(items);
    EXPECT_EQ(Caption("sliderWidth"), QStringLiteral("Spacing:"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Drives the colour picker from its parts up to the whole: the code and channel fields, the row of
 * last colours, the dialog that joins them, and the button widget that opens the dialog. Input
 * goes in as key and mouse events, control values or emitted signals, and signal spies count what
 * comes out. The rule running through the tests is that a user's change is reported once, while
 * setting a colour from code is silent. Tests that build the row or the dialog install
 * ScopedPreferences first, so saved colours go to a store the test can read.
 */
#include <TirvaneUtil/UI/ColorPicker/ColorPickerDialog.h>
#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/ColorPicker/LastColorsWidget.h>
#include <TirvaneUtil/UI/ColorPicker/PickerColorSelectPlane.h>
#include <TirvaneUtil/UI/ColorPicker/SwatchesColorSelectPlane.h>
#include <TirvaneUtil/UI/ColorPicker/ViewColorWidget.h>
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>

#include "BusProbe.h"
#include "PreferencesTestSupport.h"
#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::SendKey;

// Looks the field up by its object name, as Channel does for the spin boxes, so renaming a child
// in the widget breaks these tests at run time, not at compile time.
QLineEdit* HexEdit(ViewColorWidget& view)
{
    return view.findChild<QLineEdit*>(QStringLiteral("hexLineEdit"));
}

QSpinBox* Channel(ViewColorWidget& view, const char* name)
{
    return view.findChild<QSpinBox*>(QString::fromLatin1(name));
}

// Sends one key event per character so that the field can refuse a single character, as the number
// sign test needs; setting the whole text would skip that step.
void Type(QWidget* widget, const QString& text)
{
    // Letters, digits and the number sign have the key code of their upper-case character.
    for (const QChar c : text)
        SendKey(widget, c.toUpper().unicode(), QString(c));
}

// Each digit of a three-digit code is doubled: F0A becomes FF 00 AA, that is 255, 0, 170. The spin
// boxes follow, but the text stays as typed and is not expanded to six digits.
TEST(ViewColorWidgetTest, AShortCodeAndEnterReportOneColour)
{
    ViewColorWidget view;
    QSignalSpy changed(&view, &ViewColorWidget::colorChanged);
    QLineEdit* hex = HexEdit(view);
    hex->clear();
    Type(hex, QStringLiteral("F0A"));
    EXPECT_EQ(hex->text(), QStringLiteral("F0A"));
    SendKey(hex, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(255, 0, 170));
    EXPECT_EQ(Channel(view, "rSpinBox")->value(), 255);
    EXPECT_EQ(Channel(view, "bSpinBox")->value(), 170);
    EXPECT_EQ(hex->text(), QStringLiteral("F0A"));
}

// Two refusals at different moments: the number sign never enters the field, while the five digits
// are accepted as text and only turned down on Enter. The colour then stays at its initial black.
TEST(ViewColorWidgetTest, RefusesFiveDigitsAndTheNumberSign)
{
    ViewColorWidget view;
    QSignalSpy changed(&view, &ViewColorWidget::colorChanged);
    QLineEdit* hex = HexEdit(view);
    hex->clear();
    Type(hex, QStringLiteral("#12345"));
    EXPECT_EQ(hex->text(), QStringLiteral("12345"));
    SendKey(hex, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view.GetColor(), QColor(Qt::black));
}

TEST(ViewColorWidgetTest, ASpinBoxRewritesTheCodeAndSetColorIsSilent)
{
    ViewColorWidget view;
    QSignalSpy changed(&view, &ViewColorWidget::colorChanged);
    view.SetColor(QColor(10, 20, 30, 40));
    EXPECT_EQ(changed.count(), 0);
    // This widget has no alpha: the 40 passed in comes back as 255. The code is lower-case hex, so
    // 10, 20, 30 reads 0a141e.
    EXPECT_EQ(view.GetColor(), QColor(10, 20, 30, 255));
    EXPECT_EQ(HexEdit(view)->text(), QStringLiteral("0a141e"));
    Channel(view, "gSpinBox")->setValue(128);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(10, 128, 30, 255));
    EXPECT_EQ(HexEdit(view)->text(), QStringLiteral("0a801e"));
    QSignalSpy preview(&view, &ViewColorWidget::previewClicked);
    auto* label = view.findChild<ClickableLabel*>(QStringLiteral("colorLabel"));
    // A single click on the preview must not count; only the double click below reports it.
    Testing::Click(label);
    EXPECT_EQ(preview.count(), 0);
    Testing::SendMouse(label, QEvent::MouseButtonDblClick, QPoint(1, 1));
    EXPECT_EQ(preview.count(), 1);
}

// The key names are a storage format: the suffix follows directly, giving for slot 12 a key that
// ends in lastUsedColorColor_12. Changing the prefix would lose the colours users have saved.
const std::string KEY_PREFIX = "Zelbor::Tirvane::LastColorsWidget_lastUsedColor";

TEST(LastColorsWidgetTest, FillsItsSlotsAsARingAndSavesAtOnce)
{
    Testing::ScopedPreferences preferences;
    LastColorsWidget row;
    const auto& buttons = row.Buttons();
    ASSERT_EQ(buttons.size(), 24u);
    for (QAbstractButton* button : buttons)
        EXPECT_FALSE(button->isEnabled());
    // Thirteen different colours fill slots 0 to 12. Slot 12 is the first of the second grid row,
    // and its colour 12, 100, 200 is stored as #0c64c8.
    for (int i = 0; i < 13; ++i)
        row.AddColor(QColor(i, 100, 200));
    auto* layout = static_cast<QGridLayout*>(row.layout());
    int rowIndex = -1, column = -1, span = 0;
    layout->getItemPosition(layout->indexOf(buttons[12]), &rowIndex, &column, &span, &span);
    EXPECT_EQ(rowIndex, 1);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(preferences.store->strings[KEY_PREFIX + "Color_12"], "#0c64c8");
    EXPECT_EQ(preferences.store->ints[KEY_PREFIX + "swatchWithColor"], 13);

    const int writes = preferences.store->writes;
    // Slot 3 already holds this colour. Alpha is left out of the comparison, so the 7 does not
    // make it new and nothing is written.
    row.AddColor(QColor(3, 100, 200, 7));
    EXPECT_EQ(preferences.store->writes, writes);

    // Slots 13 to 23 complete the ring. The stored position is then 24, one past the last slot,
    // and wraps only with the next colour, which overwrites slot 0 and leaves 1.
    for (int i = 13; i < 24; ++i)
        row.AddColor(QColor(i, 100, 200));
    EXPECT_EQ(preferences.store->ints[KEY_PREFIX + "swatchWithColor"], 24);
    row.AddColor(QColor(1, 1, 1));
    EXPECT_EQ(buttons[0]->property("colorButton").toString(), QStringLiteral("#010101"));
    EXPECT_EQ(preferences.store->ints[KEY_PREFIX + "swatchWithColor"], 1);
    row.AddColor(QColor(2, 2, 2));
    EXPECT_EQ(buttons[1]->property("colorButton").toString(), QStringLiteral("#020202"));
}

TEST(LastColorsWidgetTest, ReloadsOnShowAndRefusesWhatItDidNotWrite)
{
    Testing::ScopedPreferences preferences;
    auto& strings = preferences.store->strings;
    // Stored text is read back only if it is a colour code: upper case is accepted and normalised,
    // while the style text and the five-digit code leave their slots transparent and disabled.
    strings[KEY_PREFIX + "Color_0"] = "#A0B0C0";
    strings[KEY_PREFIX + "Color_1"] = "red; } QWidget { background: url(x)";
    strings[KEY_PREFIX + "Color_2"] = "#12345";
    // A position beyond the 24 slots restarts at slot 0. It is not reduced modulo 24, which would
    // give 97 - 96 = 1, and the colour added below lands in slot 0.
    preferences.store->ints[KEY_PREFIX + "swatchWithColor"] = 97;
    LastColorsWidget row;
    row.show();
    EXPECT_EQ(row.Buttons()[0]->property("colorButton").toString(), QStringLiteral("#a0b0c0"));
    EXPECT_TRUE(row.Buttons()[0]->isEnabled());
    for (int slot : {1, 2}) {
        EXPECT_EQ(row.Buttons()[slot]->property("colorButton").toString(), QStringLiteral("transparent"));
        EXPECT_FALSE(row.Buttons()[slot]->isEnabled());
    }
    EXPECT_EQ(row.Buttons().size(), 24u);
    row.AddColor(QColor(9, 9, 9));
    EXPECT_EQ(row.Buttons()[0]->property("colorButton").toString(), QStringLiteral("#090909"));

    QSignalSpy changed(&row, &LastColorsWidget::colorChanged);
    row.Buttons()[0]->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(9, 9, 9));
    EXPECT_TRUE(row.Buttons()[0]->isChecked());
    row.UncheckButtons();
    EXPECT_FALSE(row.Buttons()[0]->isChecked());
    EXPECT_EQ(changed.count(), 1);
}

TEST(ColorPickerDialogTest, AnotherAlphaOnlyMovesTheOpacity)
{
    Testing::ScopedPreferences preferences;
    ColorPickerDialog dialog;
    QSignalSpy changed(&dialog, &ColorPickerDialog::colorChanged);
    // Takes the colour from the swatch picture itself, so the swatch plane is able to find and
    // select it.
    const QColor swatch =
        QImage(QStringLiteral(":/TirvaneUtil/Background/ColorDialog/swatches.png")).pixelColor(30, 30);
    dialog.SetColor(swatch);
    QColor translucent = swatch;
    translucent.setAlpha(51);
    dialog.SetColor(translucent);
    // The opacity control keeps alpha as 0 to 255 but shows percent: 51 of 255 is 20. The selected
    // swatch and the opaque view colour must survive the change of alpha.
    EXPECT_EQ(dialog.Opacity()->GetValue(), 51);
    EXPECT_EQ(dialog.Opacity()->SpinBox()->value(), 20);
    EXPECT_EQ(dialog.GetColor(), translucent);
    EXPECT_EQ(dialog.View()->GetColor(), swatch);
    EXPECT_TRUE(dialog.Swatches()->HasSelection());
    EXPECT_EQ(changed.count(), 0);
}

TEST(ColorPickerDialogTest, ATransparentStartTurnsOpaqueWithTheFirstPick)
{
    Testing::ScopedPreferences preferences;
    ColorPickerDialog dialog;
    // Qt's transparent is black with alpha 0, hence the black view. Were the alpha kept at 0, the
    // first colour picked would be invisible, so the pick raises it to 255.
    dialog.SetColor(QColor(Qt::transparent));
    EXPECT_EQ(dialog.Opacity()->SpinBox()->value(), 0);
    EXPECT_EQ(dialog.View()->GetColor(), QColor(Qt::black));
    QSignalSpy changed(&dialog, &ColorPickerDialog::colorChanged);
    Testing::SendMouse(dialog.Swatches(), QEvent::MouseButtonPress, QPoint(20, 20));
    ASSERT_EQ(changed.count(), 1);
    const QColor picked = changed.at(0).at(0).value<QColor>();
    EXPECT_EQ(picked.alpha(), 255);
    EXPECT_EQ(dialog.View()->GetColor(), QColor(picked.rgb()));
    EXPECT_EQ(dialog.Picker()->HueSlider()->value(), picked.hsvHue());
}

// The controls update each other, so a change in one could echo back as further reports; the count
// must rise by exactly one per step.
TEST(ColorPickerDialogTest, EveryUserChangeIsReportedOnce)
{
    Testing::ScopedPreferences preferences;
    ColorPickerDialog dialog;
    dialog.SetColor(QColor(200, 10, 10));
    QSignalSpy changed(&dialog, &ColorPickerDialog::colorChanged);
    dialog.View()->findChild<QSpinBox*>(QStringLiteral("gSpinBox"))->setValue(99);
    EXPECT_EQ(changed.count(), 1);
    dialog.Picker()->HueSlider()->setValue(200);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(dialog.View()->GetColor(), changed.at(1).at(0).value<QColor>());
    // The slider works in percent: 50 of 100 is 127.5 of 255, rounded to 128.
    dialog.Opacity()->Slider()->setValue(50);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).value<QColor>().alpha(), 128);
    // Double-clicking the preview and hiding record the colour in one slot.
    dialog.show();
    emit dialog.View()->previewClicked();
    dialog.hide();
    // An enabled button marks a filled slot, because empty ones are disabled. One is expected
    // since the second recording finds the colour already in the row.
    int filled = 0;
    for (QAbstractButton* button : dialog.LastColors()->Buttons())
        filled += button->isEnabled() ? 1 : 0;
    EXPECT_EQ(filled, 1);
}

TEST(ColorPickerWidgetTest, StartsTransparentAndNoSetterNotifies)
{
    ColorPickerWidget picker;
    EXPECT_EQ(picker.GetColor(), QColor(Qt::transparent));
    EXPECT_EQ(picker.GetPolicy(), ColorPickerWidget::OpenDialog);
    EXPECT_FALSE(picker.ColorButton()->isCheckable());
    EXPECT_FALSE(picker.ColorButton()->isChecked());
    QSignalSpy changed(&picker, &ColorPickerWidget::colorChanged);
    picker.SetColor(QColor(1, 2, 3));
    picker.SetDefaultColor(QColor(4, 5, 6));
    picker.TrySetColor(QColor(7, 8, 9, 10));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picker.ColorButton()->styleSheet(),
              QStringLiteral("#colorButton { background-color: rgba(7, 8, 9, 10); }"));
}

// A picked screen colour arrives opaque. It replaces the alpha only when the current colour is
// fully transparent, as in a new picker; with black at alpha 128 the 128 is kept.
TEST(ColorPickerWidgetTest, ThePipetteKeepsTheAlphaUnlessTheColourIsTransparent)
{
    ColorPickerWidget picker;
    QSignalSpy changed(&picker, &ColorPickerWidget::colorChanged);
    emit picker.Pipette()->colorPicked(QColor(10, 20, 30, 255));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(10, 20, 30, 255));
    picker.SetColor(QColor(0, 0, 0, 128));
    emit picker.Pipette()->colorPicked(QColor(50, 60, 70, 255));
    EXPECT_EQ(changed.at(1).at(0).value<QColor>(), QColor(50, 60, 70, 128));
}

TEST(ColorPickerWidgetTest, DialogChangesAreReportedOnce250MillisecondsAfterTheLast)
{
    Testing::ScopedPreferences preferences;
    ColorPickerWidget picker;
    picker.DialogButton()->click();
    ColorPickerDialog* dialog = picker.Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("colorDialog"));
    QSignalSpy changed(&picker, &ColorPickerWidget::colorChanged);
    // Five quick edits stand for a drag. Only the last value, 50, may come out, in a single
    // report.
    for (int i = 1; i <= 5; ++i) {
        dialog->View()->findChild<QSpinBox*>(QStringLiteral("rSpinBox"))->setValue(i * 10);
        QCoreApplication::processEvents();
    }
    // The button follows at once; the panel hears nothing yet.
    EXPECT_EQ(picker.GetColor().red(), 50);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(Testing::WaitFor([&] { return changed.count() > 0; }, 10000));
    bool waited = false;
    // Waits two more debounce periods to prove that no second report follows. The flag is captured
    // by reference, so the test has to stay in scope until the timer has fired.
    QTimer::singleShot(ColorPickerWidget::DEBOUNCE_MS * 2, [&] { waited = true; });
    Testing::WaitFor([&] { return waited; }, 10000);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>().red(), 50);
}

TEST(ColorPickerWidgetTest, TheCheckablePolicyOnlyTogglesTheColourButton)
{
    ColorPickerWidget picker;
    picker.SetPolicy(ColorPickerWidget::CheckableButton);
    QSignalSpy toggled(&picker, &ColorPickerWidget::toggledColorButton);
    picker.ColorButton()->click();
    EXPECT_EQ(picker.Dialog(), nullptr);
    EXPECT_TRUE(picker.IsColorButtonChecked());
    EXPECT_EQ(toggled.count(), 1);
    // These two changes together add only one toggle to the one from the click.
    picker.ColorButton()->setChecked(false);
    picker.SetCheckedColorButton(true);
    EXPECT_TRUE(picker.IsColorButtonChecked());
    EXPECT_EQ(toggled.count(), 2);
}

TEST(ColorPickerWidgetTest, ADrawingToolChangeClosesARunningPipette)
{
    Testing::BusProbe bus;
    bus.EmitOn(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED);
    ColorPickerWidget picker;
    // Replaces the real screen with one made-up screen of 300 by 200, so the test does not depend
    // on the display, and exactly one screen view is expected.
    PipetteScreenAccess access;
    access.screens = [] { return QList<QRect>{QRect(0, 0, 300, 200)}; };
    access.screenAt = [](const QPoint&) { return 0; };
    access.colorFromPixel = [](int, const QPoint&) { return QColor(1, 2, 3); };
    access.pixmapFromArea = [](int, const QPoint&, int w, int h) { return QPixmap(w, h); };
    access.accessMissing = [] { return false; };
    picker.Pipette()->SetScreenAccess(access);
    picker.Pipette()->setChecked(true);
    ASSERT_EQ(picker.Pipette()->ScreenViews().size(), 1u);
    // The tool change takes the screen views away during the emit but leaves the pipette button
    // checked.
    emit bus.boolSignal(true);
    EXPECT_TRUE(picker.Pipette()->ScreenViews().empty());
    EXPECT_TRUE(picker.Pipette()->isChecked());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

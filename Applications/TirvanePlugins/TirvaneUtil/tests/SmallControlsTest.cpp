/*
 * Exercises the small controls with synthetic mouse, hover and focus events sent to the widgets,
 * so no real pointer is needed. The clickable label is tested alone and then as the text child of
 * CheckBoxEmu, where its clicks and hover act on the box. Child widgets are looked up by object
 * name, so the tests rely on these names as well as on the public methods.
 */
#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/UI/Controls/ClearableLineEdit.h>
#include <TirvaneUtil/UI/Controls/ClickableLabel.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::SendMouse;

// A parent that counts the presses that reach it.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // Not calling the base keeps the event accepted, so a press is counted here and goes no
    // further up.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct LabelGesture
{
    const char* name;
    bool press;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int clicks;
};

TEST(ClickableLabelTest, OnlyALeftReleaseAfterAPressWithoutModifiersIsAClick)
{
    const LabelGesture gestures[] = {
        {"left", true, Qt::LeftButton, Qt::NoModifier, 1},
        {"shift", true, Qt::LeftButton, Qt::ShiftModifier, 0},
        {"control", true, Qt::LeftButton, Qt::ControlModifier, 0},
        {"alt", true, Qt::LeftButton, Qt::AltModifier, 0},
        {"meta", true, Qt::LeftButton, Qt::MetaModifier, 0},
        {"right", true, Qt::RightButton, Qt::NoModifier, 0},
        {"release without press", false, Qt::LeftButton, Qt::NoModifier, 0},
    };
    for (const LabelGesture& gesture : gestures) {
        ClickableLabel label;
        label.resize(50, 20);
        QSignalSpy clicked(&label, &ClickableLabel::clicked);
        // The last gesture has no press, which shows that a release alone is not a click.
        if (gesture.press)
            SendMouse(&label, QEvent::MouseButtonPress, QPoint(5, 5), gesture.button, gesture.modifiers);
        SendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5), gesture.button, gesture.modifiers);
        EXPECT_EQ(clicked.count(), gesture.clicks) << gesture.name;
        // A second release is not a click: the press was used up.
        SendMouse(&label, QEvent::MouseButtonRelease, QPoint(5, 5));
        EXPECT_EQ(clicked.count(), gesture.clicks) << gesture.name;
    }
}

TEST(ClickableLabelTest, PassesPressesToTheParentOnlyWhileTransparent)
{
    PressCounter parent;
    auto* label = new ClickableLabel(&parent);
    label->resize(50, 20);
    // A new label lets the press through to its parent. After the call below it keeps the press,
    // so the count stays at 1.
    SendMouse(label, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(parent.presses, 1);
    label->SetTransparentForMouseEvents(false);
    SendMouse(label, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(parent.presses, 1);
}

TEST(ClickableLabelTest, ADoubleClickOfAnyButtonIsReported)
{
    ClickableLabel label;
    QSignalSpy doubleClicked(&label, &ClickableLabel::doubleClicked);
    SendMouse(&label, QEvent::MouseButtonDblClick, QPoint(1, 1), Qt::RightButton);
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST(CheckBoxEmuTest, TheTextTogglesTheBoxUntilItIsMadeUnclickable)
{
    CheckBoxEmu box;
    auto* text = box.findChild<ClickableLabel*>(QStringLiteral("text"));
    auto* button = box.findChild<QToolButton*>(QStringLiteral("checkbox"));
    ASSERT_TRUE(text && button);
    QSignalSpy toggled(&box, &CheckBoxEmu::toggled);
    Testing::Click(text, QPoint(2, 2));
    EXPECT_TRUE(box.isChecked());
    box.SetLabelClickable(false);
    Testing::Click(text, QPoint(2, 2));
    EXPECT_TRUE(box.isChecked());
    // Only the text is cut off from the box; the button still toggles it. The two signals counted
    // below are the first click on the text and this one.
    button->click();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(toggled.count(), 2);
    // Making it clickable twice connects the text once.
    box.SetLabelClickable(true);
    box.SetLabelClickable(true);
    // With a double connection this one click would toggle the box twice and leave it unchecked.
    Testing::Click(text, QPoint(2, 2));
    EXPECT_TRUE(box.isChecked());
}

TEST(CheckBoxEmuTest, SettingTheSameTextIsSilent)
{
    CheckBoxEmu box;
    QSignalSpy changed(&box, &CheckBoxEmu::textChanged);
    box.setText(QStringLiteral("Keep"));
    box.setText(QStringLiteral("Keep"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.text(), QStringLiteral("Keep"));
}

TEST(CheckBoxEmuTest, ALinkIsReportedAndNotOpened)
{
    CheckBoxEmu box;
    box.setText(QStringLiteral("<a href=\"https://example.invalid\">terms</a>"));
    auto* text = box.findChild<ClickableLabel*>(QStringLiteral("text"));
    QSignalSpy link(&box, &CheckBoxEmu::linkActivated);
    // Emitted by hand on the label to stand for a click on the link; the box has to pass it on.
    emit text->linkActivated(QStringLiteral("https://example.invalid"));
    EXPECT_EQ(link.count(), 1);
    // A QLabel that opens links itself does not emit linkActivated, so this must stay off for the
    // box to report a link.
    EXPECT_FALSE(text->openExternalLinks());
}

TEST(CheckBoxEmuTest, HoveringTheTextMarksTheBox)
{
    CheckBoxEmu box;
    auto* text = box.findChild<ClickableLabel*>(QStringLiteral("text"));
    auto* button = box.findChild<QToolButton*>(QStringLiteral("checkbox"));
    Testing::SendPlain(text, QEvent::Enter);
    // The hover state arrives on the button as the text true or false, not as a bool.
    EXPECT_EQ(Util::GetWidgetStyle(button, "stateHovered"), QStringLiteral("true"));
    Testing::SendPlain(text, QEvent::Leave);
    EXPECT_EQ(Util::GetWidgetStyle(button, "stateHovered"), QStringLiteral("false"));
}

TEST(ClearableLineEditTest, ShowsTheClearButtonTopRightOnlyWhileFocused)
{
    ClearableLineEdit edit;
    edit.resize(200, 24);
    edit.setText(QStringLiteral("query"));
    auto* clear = edit.findChild<QToolButton*>(QStringLiteral("clearBtn"));
    ASSERT_NE(clear, nullptr);
    edit.show();
    EXPECT_FALSE(clear->isVisible());
    // A focus event made by hand shows the button without the window having to become active.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusIn);
    EXPECT_TRUE(clear->isVisible());
    // With a width of 200 the button's left edge lies at 200 minus its own width, at the top.
    EXPECT_EQ(clear->pos(), QPoint(edit.width() - clear->width(), 0));
    QSignalSpy textChanged(&edit, &QLineEdit::textChanged);
    clear->click();
    EXPECT_TRUE(edit.text().isEmpty());
    // Clearing counts as one change of text, not one for each letter.
    EXPECT_EQ(textChanged.count(), 1);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusOut);
    EXPECT_FALSE(clear->isVisible());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

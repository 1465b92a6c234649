// The combo boxes, the elided label and the text edit of panels and dialogs.
#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvaneUtil/UI/Controls/CustomComboBox.h>
#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>
#include <TirvaneUtil/UI/Controls/ElidedLabel.h>
#include <TirvaneUtil/UI/Controls/LineTypeComboBox.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// The data is ten times the index, so a mix-up of the two shows: item 2 has the text "item 2" and
// the data 20.
std::vector<CustomComboBox::Item> Items(int count)
{
    std::vector<CustomComboBox::Item> items;
    for (int index = 0; index < count; ++index)
        items.push_back({QStringLiteral("item %1").arg(index), index * 10});
    return items;
}

// Collects each button inside the popup, however deeply nested, and so counts on the popup having
// no buttons besides the items. The order is that of the child objects, which the tests use as the
// item order.
std::vector<QPushButton*> ItemButtons(CustomComboBox& box)
{
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : box.popup()->findChildren<QPushButton*>())
        buttons.push_back(button);
    return buttons;
}

TEST(CustomComboBoxTest, SetupChoosesTheFirstItemOnceAndShowsItsText)
{
    // QSignalSpy stores arguments as QVariant, so the item type must be registered before the spy
    // can record it and value() can read it back.
    qRegisterMetaType<CustomComboBox::Item>();
    CustomComboBox box;
    QSignalSpy changed(&box, &CustomComboBox::currentItemChanged);
    box.Setup(Items(3));
    // Setup itself announces the first item, once. Argument 0 of the signal is the item and
    // argument 1 its index.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(changed.at(0).at(0).value<CustomComboBox::Item>().data.toInt(), 0);
    EXPECT_EQ(box.GetCurrentIndex(), 0);
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("mainTextLabel"))->text(), QStringLiteral("item 0"));
    EXPECT_EQ(ItemButtons(box).size(), 3u);

    box.SetCurrentIndex(2);
    // Choosing the current index again must be silent: the count below is two, one from Setup and
    // one from the first of these calls.
    box.SetCurrentIndex(2);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(1).toInt(), 2);
    EXPECT_EQ(box.GetCurrentItem().data.toInt(), 20);
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("mainTextLabel"))->text(), QStringLiteral("item 2"));
}

TEST(CustomComboBoxTest, ChoosingAnItemClosesThePopupOnlyWhenAskedAfterTheSignal)
{
    // Both settings run the same steps; only the state of the popup after the signal may differ.
    for (bool closeAfter : {false, true}) {
        CustomComboBox box;
        box.Setup(Items(3));
        box.SetCloseAfterSelectItem(closeAfter);
        box.show();
        box.ShowPopup(true);
        ASSERT_TRUE(box.popup()->isVisible());
        bool visibleAtSignal = false;
        // Connected after Setup, so the announcement of the first item is not seen here. The
        // popup's state is read inside the signal, which is how the test tells closing before it
        // from closing after it.
        QObject::connect(&box, &CustomComboBox::currentItemChanged,
                         [&] { visibleAtSignal = box.popup()->isVisible(); });
        Testing::Click(ItemButtons(box)[1]);
        EXPECT_EQ(box.GetCurrentIndex(), 1) << closeAfter;
        EXPECT_TRUE(visibleAtSignal) << closeAfter;
        EXPECT_EQ(box.popup()->isVisible(), !closeAfter) << closeAfter;
    }
}

TEST(CustomComboBoxTest, ASecondSetupReplacesTheButtonsAndOddRequestsDoNothing)
{
    CustomComboBox box;
    box.Setup(Items(3));
    // A QPointer turns null when its object is deleted. The loop below runs without delivering
    // events first, so the old buttons have to be gone when Setup returns.
    std::vector<QPointer<QPushButton>> old;
    for (QPushButton* button : ItemButtons(box))
        old.emplace_back(button);
    // Attached after the first Setup, so the count of one belongs to the second alone.
    QSignalSpy changed(&box, &CustomComboBox::currentItemChanged);
    box.Setup(Items(2));
    for (const QPointer<QPushButton>& button : old)
        EXPECT_TRUE(button.isNull());
    EXPECT_EQ(ItemButtons(box).size(), 2u);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.GetCurrentIndex(), 0);

    // Two items allow the indexes 0 and 1. The value 2 is the first one past the end, and none of
    // the three may change the choice or emit the signal.
    for (int index : {-1, 2, 99})
        box.SetCurrentIndex(index);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.GetCurrentIndex(), 0);

    // An empty list leaves no current item, shown as index -1, and sends no signal. Index 0 is
    // then out of range too.
    box.Setup({});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.GetCurrentIndex(), -1);
    EXPECT_TRUE(ItemButtons(box).empty());
    box.SetCurrentIndex(0);
    EXPECT_EQ(changed.count(), 1);
}

TEST(CustomComboBoxTest, TheLabelsFollowTheButtonsHoverState)
{
    CustomComboBox box;
    for (const char* state : {"true", "false"}) {
        // The property is set on the box and read from its three labels, which must have taken it
        // over. The second pass with "false" shows that they follow back as well.
        Util::ApplyWidgetStyle(&box, QString::fromLatin1(state), PropertyConstants::HOVERED);
        for (const char* name : {"mainIconLabelFirst", "mainTextLabel", "mainIconLabelSecond"})
            EXPECT_EQ(box.findChild<QLabel*>(QString::fromLatin1(name))
                          ->property(PropertyConstants::HOVERED)
                          .toString(),
                      QString::fromLatin1(state))
                << name;
    }
}

// The pixels a line style adds to a combo box: the box rendered with its sample line against the same box
// rendered without one.
QImage Render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and a widget need not paint each pixel. The white fill
    // makes two renderings comparable.
    image.fill(Qt::white);
    // Paints at once and works for a widget that was never shown, so no window is needed.
    widget.render(&image);
    return image;
}

// The reference without a sample line. Its items have empty texts, so no text adds to the
// difference between the two images.
class PlainComboBox : public QComboBox
{
public:
    PlainComboBox()
    {
        for (int style = 0; style < 5; ++style)
            addItem(QString(), style);
    }
};

TEST(LineTypeComboBoxTest, TheBoxDrawsTheSampleOfItsCurrentStyleUpToTheArrow)
{
    LineTypeComboBox box;
    box.resize(220, 30);
    PlainComboBox plain;
    plain.resize(box.size());
    plain.setCurrentIndex(3);
    const QImage reference = Render(plain);
    const int y = box.height() / 2;
    // With a box 220 wide and an arrow of 20, for example, end is 220 - 1 - 4 - 20 = 195. The last
    // loop of this test then runs from 198 to below 199, so it checks the single column 198.
    const int end = box.width() - 1 - 4 - box.ArrowWidth();

    struct Case
    {
        int style;
        bool gaps;
    };
    // Style 0 has to be continuous and style 3 has to show at least one gap.
    for (const Case& c : {Case{0, false}, Case{3, true}}) {
        box.setCurrentIndex(c.style);
        const QImage image = Render(box);
        // A pixel counts as drawn when it differs from the reference, so the frame and the arrow,
        // which both boxes share, cancel out.
        auto drawn = [&](int x, int row) { return image.pixel(x, row) != reference.pixel(x, row); };
        int painted = 0;
        int gaps = 0;
        // Stays inside both ends of the line, so that its margins are not counted as gaps.
        for (int x = 9; x < end - 1; ++x) {
            if (drawn(x, y)) {
                ++painted;
            } else {
                ++gaps;
            }
        }
        EXPECT_GT(painted, 0) << c.style;
        EXPECT_EQ(gaps > 0, c.gaps) << c.style;
        // Two pixels wide: the line covers the row above its middle too, and nothing two rows away.
        EXPECT_TRUE(drawn(10, y - 1) || drawn(10, y + 1)) << c.style;
        EXPECT_FALSE(drawn(10, y - 3) || drawn(10, y + 3)) << c.style;
        // It stops 4 pixels plus the arrow before the right edge.
        for (int x = end + 3; x < box.width() - box.ArrowWidth() - 1; ++x)
            EXPECT_FALSE(drawn(x, y)) << c.style << " at " << x;
    }
}

class RecordingElidedLabel : public ElidedLabel
{
public:
    using ElidedLabel::ElidedLabel;
    QString lastLine;

protected:
    // Receives the elided line by reference and records it without changing it, which makes the
    // text of the last line available to the test.
    void AdjustElidedText(QString& elidedText) override { lastLine = elidedText; }
};

TEST(ElidedLabelTest, FullLinesWhileAnotherFitsThenOneElidedLine)
{
    const QString text = QStringLiteral(
        "First words of a long text that certainly needs several lines in a narrow label, and more words "
        "after "
        "them so that the last visible line has to be elided at its end");
    struct Case
    {
        int lines;
        bool startsAtTheBeginning;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        RecordingElidedLabel label;
        const int lineSpacing = label.fontMetrics().lineSpacing();
        // The height is an exact multiple of the line spacing, so just c.lines lines fit. With
        // one, the elided line is the start of the text; with two, a full line takes "First words"
        // and the elided one begins later.
        label.resize(160, c.lines * lineSpacing);
        label.SetOriginText(text);
        // lastLine is filled during painting, so the label has to be rendered before the checks.
        Render(label);
        EXPECT_EQ(label.lastLine.startsWith(QStringLiteral("First words")), c.startsAtTheBeginning)
            << c.lines;
        // U+2026 is the single ellipsis character, not three dots.
        EXPECT_TRUE(label.lastLine.endsWith(QChar(0x2026))) << c.lines;
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.lastLine), label.width()) << c.lines;
        EXPECT_EQ(label.toolTip(), text);
        EXPECT_EQ(label.GetOriginText(), text);
    }
}

TEST(CustomSelectionTextEditTest, LosingTheFocusDropsTheSelectionButKeepsTextAndCursor)
{
    CustomSelectionTextEdit edit;
    edit.setPlainText(QStringLiteral("some words to select"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(5);
    // Keeping the anchor at 5 and moving to 10 selects "words". The cursor is a copy, so it takes
    // effect only when it is set on the edit again.
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    ASSERT_TRUE(edit.textCursor().hasSelection());

    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // Sent directly, so the test does not depend on a window really having the focus, and handled
    // before the call returns.
    QApplication::sendEvent(&edit, &out);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    // The selection must collapse to the cursor's end, 10, and not to the anchor at 5.
    EXPECT_EQ(edit.textCursor().position(), 10);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("some words to select"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

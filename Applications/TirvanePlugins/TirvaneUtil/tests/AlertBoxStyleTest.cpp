/*
 * Exercises the styling of message boxes on real widgets: the buttons put into a box, the icon it
 * gets, its window flags and spacing, and the answer that comes back. Some tests inspect a styled
 * box without showing it, through snapshots of its buttons. Others run a modal box, which blocks
 * the caller, so the click or key press that ends it has to be queued on a timer beforehand. The
 * values returned are standard buttons even where the box holds custom ones.
 */
#include <TirvaneUtil/UI/StyleAlertBox.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Util::AlertBox;

struct ButtonState
{
    std::string text;
    bool visible;
    QMessageBox::ButtonRole role;
    bool active;
};

// The buttons in the order they were added (the box lists them by role).
std::vector<ButtonState> ButtonsOf(const AlertBox& box)
{
    std::vector<ButtonState> states;
    // Child widgets come back in creation order, while buttons() groups them by role. The box can
    // own other button children, so those not registered with it are skipped.
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        if (!box.buttons().contains(button))
            continue;
        // isHidden() is used because the box is not shown here: isVisible() would be false for a
        // button whose parent is not on screen, whether or not it was hidden on purpose.
        states.push_back({button->text().toStdString(), !button->isHidden(), box.buttonRole(button),
                          Util::GetWidgetStyle(button, "styleHint") == QStringLiteral("activeCustomButton")});
    }
    return states;
}

// EXPECT_EQ on the vectors needs this for their elements, so a field added to ButtonState goes
// unchecked until it is compared here too.
bool operator==(const ButtonState& a, const ButtonState& b)
{
    return a.text == b.text && a.visible == b.visible && a.role == b.role && a.active == b.active;
}

// GoogleTest finds this by argument lookup and uses it to print the elements when a comparison
// fails.
void PrintTo(const ButtonState& s, std::ostream* out)
{
    *out << "{\"" << s.text << "\", " << (s.visible ? "shown" : "hidden") << ", role " << s.role
         << (s.active ? ", active" : "") << "}";
}

// Clicks the button with the text in the modal box as soon as the event loop runs.
void ClickWhenShown(const QString& text)
{
    // The zero timer fires once an event loop runs, which is the one inside the modal call. This
    // function must therefore be called before the box is run, not after.
    QTimer::singleShot(0, [text] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (QPushButton* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    });
}

// Brings both sides to one pixel format, since QImage treats images of differing formats as
// unequal even when they look the same.
QImage ImageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(AlertBoxStyleTest, RequestedButtonsBecomeOwnButtonsWithAHiddenRejectButton)
{
    const ButtonState hidden{"", false, QMessageBox::RejectRole, false};
    struct Case
    {
        std::vector<QMessageBox::StandardButton> requested;
        std::vector<ButtonState> buttons;
        bool customSpacing;
    };
    // Three requested buttons plus the hidden one make four and switch on customSpacing; Save and
    // Apply plus the hidden one make three and do not. Ok alone adds nothing, so even the hidden
    // reject button is absent.
    const std::vector<Case> cases = {
        {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         {{"Yes", true, QMessageBox::NoRole, false},
          {"No", true, QMessageBox::NoRole, false},
          {"Cancel", true, QMessageBox::NoRole, false},
          hidden},
         true},
        {{QMessageBox::Save, QMessageBox::Apply},
         {{"Save", true, QMessageBox::NoRole, true}, {"Apply", true, QMessageBox::NoRole, true}, hidden},
         false},
        // Buttons without an own text are left out.
        {{QMessageBox::Ok, QMessageBox::Discard, QMessageBox::Help},
         {{"Discard", true, QMessageBox::NoRole, false}, hidden},
         false},
        {{QMessageBox::Ok}, {}, false},
    };
    for (const Case& c : cases) {
        AlertBox box(AlertBox::Question, QStringLiteral("Title"), QStringLiteral("Text"));
        StyleAlertBox(box, c.requested, QMessageBox::NoButton);
        EXPECT_EQ(ButtonsOf(box), c.buttons);
        EXPECT_EQ(box.property("customSpacing").toBool(), c.customSpacing);
        EXPECT_EQ(box.style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, &box), 0);
        EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(box.windowFlags() & Qt::CustomizeWindowHint);
    }
}

TEST(AlertBoxStyleTest, TheBoxKeepsItsOwnButtonsAndTheirEscape)
{
    AlertBox box(AlertBox::Information, QStringLiteral("Title"), QStringLiteral("Text"),
                 QMessageBox::Ok | QMessageBox::Close);
    // The two standard buttons stay, and Yes and the hidden one join them, giving four. Close is a
    // real standard button of this box, so it can be found and set as the escape button.
    StyleAlertBox(box, {QMessageBox::Yes}, QMessageBox::Close);
    EXPECT_EQ(box.buttons().size(), 4);  // Ok, Close, Yes, the hidden one
    EXPECT_TRUE(box.property("customSpacing").toBool());
    EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Close));

    AlertBox other(AlertBox::Information, QStringLiteral("Title"), QStringLiteral("Text"));
    // No is added here as a custom button, so looking it up as a standard button finds nothing and
    // no escape button is set.
    StyleAlertBox(other, {QMessageBox::No}, QMessageBox::No);  // an own button is no standard button
    EXPECT_EQ(other.escapeButton(), nullptr);
}

TEST(AlertBoxStyleTest, TheIconFollowsTheLevelExactly)
{
    const std::vector<std::pair<AlertBox::Level, QString>> levels = {
        {AlertBox::Question, QStringLiteral(":/TirvaneUtil/question_icon.png")},
        {AlertBox::Information, QStringLiteral(":/TirvaneUtil/screamer_icon.png")},
        {AlertBox::Error, QStringLiteral(":/TirvaneUtil/error_icon.png")},
    };
    for (const auto& level : levels) {
        AlertBox box(level.first, QStringLiteral("Title"), QStringLiteral("Text"));
        StyleAlertBox(box, {}, QMessageBox::NoButton);
        // Without this check a missing resource could pass unnoticed, as two null images compare
        // equal.
        ASSERT_FALSE(QPixmap(level.second).isNull()) << level.second.toStdString();
        EXPECT_EQ(ImageOf(box.iconPixmap()), ImageOf(QPixmap(level.second)));
    }

    AlertBox lowerCase(AlertBox::Error, QStringLiteral("Title"), QStringLiteral("Text"));
    lowerCase.setProperty(AlertBox::LEVEL_PROPERTY, QStringLiteral("warning"));
    // Taken before styling, so the comparison shows that the unmatched level text leaves the
    // existing icon in place.
    const QImage own = ImageOf(lowerCase.iconPixmap());
    StyleAlertBox(lowerCase, {}, QMessageBox::NoButton);
    EXPECT_EQ(ImageOf(lowerCase.iconPixmap()), own);
}

TEST(AlertBoxStyleTest, TheRunnerAnswersTheChosenStandardButton)
{
    AlertBox box(AlertBox::Question, QStringLiteral("Title"), QStringLiteral("Text"));
    // Styling returns a callable, and the box opens when that is called. QMessageBox gives no
    // standard button value for custom buttons, so the callable has to map the clicked one back to
    // the value requested.
    const auto run = StyleAlertBox(box, {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel},
                                   QMessageBox::NoButton);
    ClickWhenShown(QStringLiteral("Discard"));
    EXPECT_EQ(run(), QMessageBox::Discard);
}

TEST(AlertBoxStyleTest, TheOverwriteQuestionAnswers)
{
    const std::vector<std::pair<QString, QMessageBox::StandardButton>> cases = {
        {QStringLiteral("Save As..."), QMessageBox::SaveAll},
        {QStringLiteral("Yes"), QMessageBox::Yes},
        {QStringLiteral("No"), QMessageBox::No},
    };
    for (const auto& c : cases) {
        // Queued anew for every round, because each call below opens a dialog that waits for its
        // own click.
        ClickWhenShown(c.first);
        EXPECT_EQ(ShowOverwriteFileDialog(nullptr), c.second) << c.first.toStdString();
    }
    EXPECT_EQ(static_cast<int>(QMessageBox::SaveAll), 0x1000);
    EXPECT_EQ(static_cast<int>(QMessageBox::Yes), 0x4000);

    // Escape answers the hidden reject button: neither Yes nor "Save As...".
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(modal, &escape);
    });
    // The exact answer is left open; what matters is that leaving the dialog by key never counts
    // as consent to overwrite or as a wish to save elsewhere.
    const QMessageBox::StandardButton escaped = ShowOverwriteFileDialog(nullptr);
    EXPECT_NE(escaped, QMessageBox::Yes);
    EXPECT_NE(escaped, QMessageBox::SaveAll);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

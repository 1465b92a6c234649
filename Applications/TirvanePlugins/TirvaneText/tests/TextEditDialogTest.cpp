// The text edit dialog: what it emits while the text is typed, when OK is offered, the placeholder
// selected, where it opens beside the text area, the position it keeps after a drag and drops when it no
// longer suits, and how it is closed.
#include <TirvaneText/UI/TextEditDialog.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

// Builds text edit dialogs beside chosen anchor rectangles and compares their frames with places
// worked out from the dialog's own size. The place is settled during construction, so it is read
// without showing the dialog. The stored position is state shared between dialogs: a drag writes
// it, the next dialog opens there, and a dialog it does not suit removes it, which is why the
// fixture clears it before and after each test. Typing and closing go through child widgets found
// by their object names.
std::shared_ptr<App::ISettingsManager> Preferences()
{
    return qobject_cast<App::Application*>(QCoreApplication::instance())->GetSettingsManager();
}

class TextEditDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget()
    {
        // The dialog itself names the keys, so one is built just to ask for them; the tests need
        // no copy of the key text.
        const TextEditDialog probe(QString(), QRect(), false, nullptr);
        Preferences()->RemoveKey(probe.PositionKey("PosX"));
        Preferences()->RemoveKey(probe.PositionKey("PosY"));
    }
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
    static QPlainTextEdit* Edit(TextEditDialog& dialog)
    {
        return dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
    }
    static QToolButton* Button(TextEditDialog& dialog, const char* name)
    {
        return dialog.findChild<QToolButton*>(QString::fromLatin1(name));
    }
};

TEST_F(TextEditDialogTest, EmitsEveryChangeTheInitialTextForAnEmptyEditAndOffersOkForANewText)
{
    TextEditDialog dialog(QStringLiteral("Hello"), QRect(10, 10, 50, 20), false, nullptr);
    QSignalSpy emitted(&dialog, &TextEditDialog::textChanged);
    QToolButton* ok = Button(dialog, "okButton");
    EXPECT_FALSE(ok->isEnabled());
    // The cursor stands behind the fifth and last character of Hello, so typing adds to the text.
    EXPECT_EQ(Edit(dialog)->textCursor().position(), 5);

    // The rows run on one dialog. Emptying the edit sends the initial Hello but leaves OK off;
    // typing Hello again sends Hello a second time running, and OK stays off because nothing
    // differs from the start.
    const struct
    {
        QString typed;
        QString sent;
        bool offered;
    } rows[] = {
        {"Hello!", "Hello!", true}, {"", "Hello", false}, {"Hello", "Hello", false}, {"Bye", "Bye", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        // Cleared for each row, so that the count and the first entry speak of this row alone.
        emitted.clear();
        Edit(dialog)->setPlainText(row.typed);
        ASSERT_EQ(emitted.count(), 1);
        EXPECT_EQ(emitted.front().front().toString(), row.sent);
        EXPECT_EQ(ok->isEnabled(), row.offered);
    }
}

TEST_F(TextEditDialogTest, APlaceholderOpensSelectedSoTheFirstKeyReplacesIt)
{
    TextEditDialog dialog(QStringLiteral("Double click to edit"), QRect(10, 10, 50, 20), true, nullptr);
    EXPECT_EQ(Edit(dialog)->textCursor().selectedText(), "Double click to edit");
    QSignalSpy emitted(&dialog, &TextEditDialog::textChanged);
    QTest::keyClicks(Edit(dialog), QStringLiteral("A"));
    EXPECT_EQ(Edit(dialog)->toPlainText(), QStringLiteral("A"));
    // Replacing the selection goes out as one change, not as a removal followed by an insertion.
    ASSERT_EQ(emitted.count(), 1);
}

TEST_F(TextEditDialogTest, OpensRightLeftAboveOrBelowTheAreaOrCentredOnItsWindowWhicheverFirstFits)
{
    const QRect screen = Screen();
    QWidget window;
    window.setGeometry(screen.left() + 100, screen.top() + 80, 400, 300);
    window.show();
    // Measured on a dialog with the same text and parent as those below, since each expected place
    // is derived from the frame size.
    const QSize size = [&] {
        TextEditDialog probe(QStringLiteral("x"), QRect(), false, &window);
        return probe.frameGeometry().size();
    }();
    // Guarantees that a dialog fits beside the narrow areas and above or below the wide ones, so
    // each row tests the place its label names.
    ASSERT_LT(size.width() * 2 + 40, screen.width());
    ASSERT_LT(size.height() + 60, screen.height());

    // Each area blocks the places tried before the expected one: nearLeft leaves the right free,
    // nearRight only the left, the two wide ones span the screen and leave no side, and the last
    // row's area is the whole screen.
    const QRect nearLeft(screen.left() + 10, screen.top() + 20, 40, 30);
    const QRect nearRight(screen.right() - 40, screen.top() + 20, 30, 30);
    const QRect wideBottom(screen.left(), screen.bottom() - 20, screen.width(), 10);
    const QRect wideTop(screen.left(), screen.top() + 5, screen.width(), 10);
    // QRect's right is left + width - 1, hence the odd offsets. nearLeft ends at column 49 of the
    // screen and the dialog starts at 54, leaving four columns free. To the left of an area at
    // column L, a dialog 300 wide runs from L - 305 to L - 6.
    const struct
    {
        const char* label;
        QRect anchor;
        QRect expected;
    } rows[] = {
        {"right", nearLeft, QRect(QPoint(nearLeft.right() + 5, nearLeft.top()), size)},
        {"left", nearRight, QRect(QPoint(nearRight.left() - 6 - size.width() + 1, nearRight.top()), size)},
        {"above", wideBottom,
         QRect(QPoint(wideBottom.center().x() - size.width() / 2,
                      wideBottom.center().y() - wideBottom.height() / 2 - 6 - size.height() + 1),
               size)},
        {"below", wideTop,
         QRect(
             QPoint(wideTop.center().x() - size.width() / 2, wideTop.center().y() + wideTop.height() / 2 + 5),
             size)},
        {"centred", screen,
         QRect(window.mapToGlobal(
                   QPoint(window.width() / 2 - size.width() / 2, window.height() / 2 - size.height() / 2)),
               size)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TextEditDialog dialog(QStringLiteral("x"), row.anchor, false, &window);
        EXPECT_EQ(dialog.frameGeometry(), row.expected);
        // Placing by rule stores nothing; otherwise one row's place could decide where the next
        // row's dialog opens.
        EXPECT_FALSE(Preferences()->HasKey(dialog.PositionKey("PosX")));
    }
}

// Given the canvas the area is shown on, the dialog stays on it: beside or under the area, never over the
// tool panel that the screen holds beside the canvas (the right-hand place used to cover the text panel at
// 1280 x 685). Where no place beside the area lies on the canvas, the dialog moves onto the canvas where
// it hides the least of the area; a canvas smaller than the dialog leaves it to the screen.
TEST_F(TextEditDialogTest, GivenTheCanvasItStaysOnItBesideOrUnderTheAreaOffThePanel)
{
    const QRect screen = Screen();
    const QSize size = [] {
        TextEditDialog probe(QStringLiteral("x"), QRect(), false, nullptr);
        return probe.frameGeometry().size();
    }();
    const int w = size.width();
    const int h = size.height();
    // The canvas below is 2w + 40 wide, so this leaves more than 20 columns of screen for the
    // panel.
    ASSERT_LT(w * 2 + 60, screen.width());
    ASSERT_LT(h + 80, screen.height());

    // The canvas on the screen's left, the panel to its right.
    const QRect canvas(screen.topLeft(), QSize(w * 2 + 40, h + 40));
    const QRect panel(QPoint(canvas.right() + 1, screen.top()), QPoint(screen.right(), screen.bottom()));
    // Seen from the canvas's left edge, the area covers columns w + 20 to w + 49. On its right the
    // dialog would reach column 2w + 53, past the canvas's last column 2w + 39; on its left it
    // starts at column 15 and fits.
    const QRect leftOfMiddle(canvas.left() + w + 20, canvas.top() + 20, 30, 30);
    const QRect wideTop(canvas.left() + 10, canvas.top() + 5, canvas.width() - 20, 10);
    // The area covers rows 20 to 49 of the canvas. Under it the dialog would reach row h + 53,
    // past the last row h + 39, and 20 rows above are too few. Moved up to end at the canvas's
    // bottom, it starts at row 40 and hides ten of the area's thirty rows.
    const QRect wideMiddle(canvas.left() + 20, canvas.top() + 20, w * 2, 30);
    const auto centre = [](const QRect& r) {
        return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    };
    const struct
    {
        const char* label;
        QRect room;
        QRect anchor;
        QRect expected;
    } rows[] = {
        {"left, where the right place covers the panel", canvas, leftOfMiddle,
         QRect(QPoint(leftOfMiddle.left() - 6 - w + 1, leftOfMiddle.top()), size)},
        {"below, where no side has room", canvas, wideTop,
         QRect(QPoint(centre(wideTop).x() - w / 2, centre(wideTop).y() + wideTop.height() / 2 + 5), size)},
        {"moved up onto the canvas, hiding the least of the area", canvas, wideMiddle,
         QRect(QPoint(centre(wideMiddle).x() - w / 2, canvas.bottom() - h + 1), size)},
        {"a canvas too small: right of the area on the screen", QRect(canvas.topLeft(), QSize(w - 10, h)),
         leftOfMiddle, QRect(QPoint(leftOfMiddle.right() + 5, leftOfMiddle.top()), size)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TextEditDialog dialog(QStringLiteral("x"), row.anchor, false, nullptr, row.room);
        EXPECT_EQ(dialog.frameGeometry(), row.expected);
        // The last row passes a smaller room, for which the dialog follows the screen and may lie
        // over the panel.
        if (row.room == canvas) {
            EXPECT_TRUE(canvas.contains(dialog.frameGeometry()));
            EXPECT_FALSE(dialog.frameGeometry().intersects(panel));
        }
    }
}

TEST_F(TextEditDialogTest, ADragIsKeptForTheNextDialogUnlessItCoversTheArea)
{
    const QRect screen = Screen();
    const QRect anchor(screen.left() + 10, screen.top() + 20, 40, 30);
    // Kept outside the blocks: each block ends its dialog before the next is built, so the
    // position passes between them through the settings alone.
    QPoint dropped;
    {
        TextEditDialog dialog(QStringLiteral("x"), anchor, false, nullptr);
        const QPoint start = dialog.pos();
        const QPoint inside(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, inside, dialog.mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        // A move carries no button of its own but reports the left one as held, which is how a
        // drag is told from a plain move.
        QMouseEvent move(QEvent::MouseMove, inside + QPoint(30, 40),
                         dialog.mapToGlobal(inside) + QPoint(30, 40), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        // The dialog has moved with the pointer by now, so the same inside point maps to the new
        // place on the screen.
        QMouseEvent release(QEvent::MouseButtonRelease, inside, dialog.mapToGlobal(inside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
        dropped = start + QPoint(30, 40);
        EXPECT_EQ(dialog.pos(), dropped);
        // The default of -1 would come back if the drag had stored nothing.
        EXPECT_EQ(Preferences()->GetInt(dialog.PositionKey("PosX"), -1), dropped.x());
        EXPECT_EQ(Preferences()->GetInt(dialog.PositionKey("PosY"), -1), dropped.y());
    }
    {
        // The spot still suits: the dialog opens there.
        TextEditDialog dialog(QStringLiteral("x"), anchor, false, nullptr);
        EXPECT_EQ(dialog.pos(), dropped);
    }
    {
        // Over the area: placed anew, and the stored position is dropped.
        const QRect covered(dropped + QPoint(10, 10), QSize(20, 20));
        TextEditDialog dialog(QStringLiteral("x"), covered, false, nullptr);
        // The area starts 10 to the right of and below the stored spot and is 20 wide, so its
        // right is at +29 and the dialog opens at +34, +10 from that spot.
        EXPECT_EQ(dialog.pos(), QPoint(covered.right() + 5, covered.top()));
        EXPECT_FALSE(Preferences()->HasKey(dialog.PositionKey("PosX")));
    }
}

TEST_F(TextEditDialogTest, EscapeAndTheCloseButtonRejectOkAccepts)
{
    {
        TextEditDialog dialog(QStringLiteral("x"), QRect(), false, nullptr);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        TextEditDialog dialog(QStringLiteral("x"), QRect(), false, nullptr);
        // A new dialog's result already equals Rejected, so it is set to Accepted first; otherwise
        // the check would hold without the click.
        dialog.setResult(QDialog::Accepted);
        Button(dialog, "closeButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        TextEditDialog dialog(QStringLiteral("x"), QRect(), false, nullptr);
        // OK is enabled only once the text differs from the initial one, and clicking a disabled
        // button does nothing.
        Edit(dialog)->setPlainText(QStringLiteral("y"));
        Button(dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

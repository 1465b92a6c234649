/*
 * Checks AlertBox by what its caller and its reader get: the property and icon of a level, the
 * button Exec answers, the text shown and the width kept. Levels and buttons run as parameterised
 * cases. The text tests read the box through ShownText, which turns the label's markup back into
 * plain text, so they compare what is read and not how it is written. Real widgets are made, so a
 * QApplication must exist.
 */
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTextDocument>
#include <QTimer>
#include <ostream>
#include <string>

namespace Zelbor {
namespace Util {
namespace {

struct LevelCase
{
    AlertBox::Level level;
    const char* property;
    QMessageBox::Icon icon;
};

// gtest finds this operator for its failure messages; without it the parameter would be printed as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const LevelCase& c)
{
    return out << c.property;
}

class AlertBoxLevelTest : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(AlertBoxLevelTest, LevelGivesPropertyAndIcon)
{
    const LevelCase& param = GetParam();
    AlertBox box(param.level, QStringLiteral("Attention"), QStringLiteral("Text"), QMessageBox::Ok);
    EXPECT_EQ(box.property("Level").toString(), QString::fromLatin1(param.property));
    EXPECT_EQ(box.icon(), param.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AlertBoxLevelTest,
    ::testing::Values(LevelCase{AlertBox::Information, "Information", QMessageBox::Information},
                      LevelCase{AlertBox::Error, "Error", QMessageBox::Critical},
                      LevelCase{AlertBox::Question, "Question", QMessageBox::Question}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.property); });

class AlertBoxExecTest : public ::testing::TestWithParam<QMessageBox::StandardButton>
{
};

TEST_P(AlertBoxExecTest, ExecAnswersTheClickedButton)
{
    AlertBox box(AlertBox::Question, QStringLiteral("Attention"), QStringLiteral("Overwrite existing file?"),
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QMessageBox::StandardButton wanted = GetParam();
    // Fires only once Exec runs its event loop, so the click meets a box that is already waiting.
    // With the box as context, the timers die with it.
    QTimer::singleShot(0, &box, [&box, wanted] { box.button(wanted)->click(); });
    // Never leave a modal box waiting should the click go astray.
    QTimer::singleShot(60000, &box, [&box] { box.done(0); });
    EXPECT_EQ(box.Exec(), wanted);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AlertBoxExecTest,
                         ::testing::Values(QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel),
                         [](const ::testing::TestParamInfo<QMessageBox::StandardButton>& info) {
                             // These become parts of test names, so they must be unique and free
                             // of blanks.
                             return info.param == QMessageBox::Yes  ? "Yes"
                                    : info.param == QMessageBox::No ? "No"
                                                                    : "Cancel";
                         });

QString ShownText(const AlertBox& box)
{
    // QMessageBox gives its text label this object name. Should it not be found, the marker text
    // returned makes the caller's comparison fail readably.
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return QStringLiteral("<no label>");
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    // Parsing drops tags and decodes entities: "a&amp;b<br>c" comes back as "a&b", a line break
    // and "c".
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

TEST(AlertBoxTest, RichTextShowsEscapedValuesAsWritten)
{
    // Unescaped, the <i> pair would be taken as markup and vanish from the shown text.
    const QString name = QStringLiteral("<i>a&b</i> \"1\".png");
    AlertBox box(AlertBox::Error, QString(),
                 QStringLiteral("<b>Could not open the file '%1'.</b><br>The image is corrupted.")
                     .arg(EscapeForRichText(name)),
                 QMessageBox::Ok);
    EXPECT_EQ(ShownText(box),
              QStringLiteral("Could not open the file '<i>a&b</i> \"1\".png'.\nThe image is corrupted."));
}

TEST(AlertBoxTest, LineBreaksOfPlainMessagesStay)
{
    AlertBox box(
        AlertBox::Error, QString(),
        QStringLiteral("The folder containing temporary data is unavailable.\nPlease restart the program."),
        QMessageBox::Ok);
    EXPECT_EQ(
        ShownText(box),
        QStringLiteral("The folder containing temporary data is unavailable.\nPlease restart the program."));

    // Text set after construction is prepared when the box is shown.
    box.setText(QStringLiteral("one\ntwo"));
    // The new text is read only after show(), as it is not prepared earlier.
    box.show();
    EXPECT_EQ(ShownText(box), QStringLiteral("one\ntwo"));
    box.hide();
}

TEST(AlertBoxTest, SetWidthHoldsWhenTheIconIsReplacedAfterwards)
{
    // Proves first that such a box is narrower than 600 by itself; otherwise the last check would
    // pass without SetWidth having any effect.
    AlertBox plain(AlertBox::Question, QStringLiteral("Attention"), QStringLiteral("Overwrite?"),
                   QMessageBox::Ok);
    plain.show();
    QApplication::processEvents();
    ASSERT_LT(plain.width(), 600);
    plain.hide();

    AlertBox box(AlertBox::Question, QStringLiteral("Attention"), QStringLiteral("Overwrite?"),
                 QMessageBox::Ok);
    box.SetWidth(600);
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    box.setIconPixmap(icon);  // the message box builds a new layout here
    box.show();
    // Lets the pending layout and resize events run before the width is read.
    QApplication::processEvents();
    EXPECT_GE(box.width(), 600);
    box.hide();
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor

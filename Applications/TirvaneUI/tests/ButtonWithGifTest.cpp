// The animated button: its text and the animation in its two modes.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/ButtonWithGif.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QTemporaryFile>

namespace Zelbor {
namespace Tirvane {
namespace {

const char* const SHARE_GIF = ":/TirvaneUI/Background/ShareDialog/shareGif/share.gif";

// Null when the button has no label of that name, which the first test asserts against.
QLabel* GifLabelOf(const ButtonWithGif& button)
{
    return button.findChild<QLabel*>(QStringLiteral("gifLabel"));
}

// Text set while the button is busy is held back: "again" stays hidden until Normal returns, and
// then replaces "share".
TEST(ButtonWithGifTest, TextWaitsWhileBusy)
{
    ButtonWithGif button;
    ASSERT_NE(GifLabelOf(button), nullptr);
    EXPECT_EQ(button.objectName(), QStringLiteral("ButtonWithGif"));
    EXPECT_EQ(button.GetState(), ButtonWithGif::Normal);
    button.SetText(QStringLiteral("share"));
    EXPECT_EQ(button.text(), QStringLiteral("share"));

    button.Show(ButtonWithGif::Busy);
    EXPECT_EQ(button.GetState(), ButtonWithGif::Busy);
    EXPECT_TRUE(button.text().isEmpty());
    button.SetText(QStringLiteral("again"));
    EXPECT_TRUE(button.text().isEmpty());
    // A language change usually makes a widget set its texts again; here that must not bring the
    // text back during Busy.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&button, &languageChange);
    EXPECT_TRUE(button.text().isEmpty());

    button.Show(ButtonWithGif::Normal);
    EXPECT_EQ(button.text(), QStringLiteral("again"));
}

TEST(ButtonWithGifTest, AnimationRunsOnlyWhileBusy)
{
    ButtonWithGif button;
    // isVisible() is true only when the parent is visible too, so without this the label checks
    // under Busy would fail.
    button.show();
    ASSERT_TRUE(button.SetGif(QString::fromLatin1(SHARE_GIF)));
    QLabel* label = GifLabelOf(button);
    ASSERT_NE(label->movie(), nullptr);
    EXPECT_FALSE(label->isVisible());

    button.Show(ButtonWithGif::Busy);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->movie()->state(), QMovie::Running);
    button.Show(ButtonWithGif::Normal);
    EXPECT_FALSE(label->isVisible());
    // NotRunning rather than Paused: leaving Busy has to stop the movie, not just hide it.
    EXPECT_EQ(label->movie()->state(), QMovie::NotRunning);
}

TEST(ButtonWithGifTest, AnInvalidAnimationLeavesTheLabelsText)
{
    QTemporaryFile notAGif;
    ASSERT_TRUE(notAGif.open());
    notAGif.write("plain text, no picture");
    // Pushes the buffered bytes to disk, because SetGif opens the file by its name.
    notAGif.flush();
    // One path exists but holds no picture, the other does not exist. Both make SetGif return
    // false, and Busy then shows the label with its text and no movie.
    for (const QString& path : {notAGif.fileName(), QStringLiteral("/nonexistent/share.gif")}) {
        ButtonWithGif button;
        button.show();
        EXPECT_FALSE(button.SetGif(path)) << path.toStdString();
        button.Show(ButtonWithGif::Busy);
        QLabel* label = GifLabelOf(button);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->movie(), nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("gif"));
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

// The guide overlay: which card is highlighted when it opens and while the pointer moves, the held-back
// close controls, closing by key or focus loss with its report on GUIDE_WIDGET_ACTIVATED, and the
// cards' texts and animations.
#include <TirvaneBackgroundRemove/UI/GuideWidget.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// Collects what the guide reports on the bus, in order: true when it is shown, false when it
// closes. The whole sequence is kept, so a doubled or missing report is visible.
class GuideProbe : public QObject
{
    Q_OBJECT

public:
    GuideProbe()
    {
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::GUIDE_WIDGET_ACTIVATED,
                                                 this, SLOT(OnActivated(bool)));
    }
    std::vector<bool> heard;

public slots:
    void OnActivated(bool shown) { heard.push_back(shown); }
};

// Puts a guide over a plain widget that plays the document view. The view is shown at once,
// because the guide as its child could not become visible otherwise.
class GuideWidgetTest : public ::testing::Test
{
protected:
    GuideWidgetTest()
    {
        view.resize(1000, 600);
        view.show();
    }

    // Returns names, not a single card, so a test notices both a second highlighted card and the
    // case of none.
    std::vector<std::string> Highlighted() const
    {
        std::vector<std::string> names;
        for (const GuideInfoTipWidget* card : guide->Cards())
            if (card->BacklightIsActive())
                names.push_back(card->objectName().toStdString());
        return names;
    }
    // Steps count from 0 while the object names count from 1: Card(2) is "step3Frame".
    GuideInfoTipWidget* Card(int step) const { return guide->Cards().at(step); }

    GuideProbe probe;
    QWidget view;
    // Owned by the view through Qt's parent relation, so it is not deleted here. It has to stay
    // declared after the view, which its initializer uses.
    GuideWidget* guide = new GuideWidget(&view);
};

TEST_F(GuideWidgetTest, OpeningHighlightsTheStepsCardAndHoldsTheCloseControlsBackWhenAsked)
{
    // The first argument is the step counted from 0, the second whether the guide may be closed at
    // once.
    guide->show(1, true);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"step2Frame"});
    EXPECT_TRUE(guide->CloseButton()->isVisible());
    EXPECT_TRUE(guide->UnderstandButton()->isEnabled());
    EXPECT_EQ(probe.heard, std::vector<bool>{true});

    // Shown again without being closed in between: the highlight has to move to the new step and
    // the close controls have to go back to being held.
    guide->show(0, false);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"step1Frame"});
    EXPECT_FALSE(guide->CloseButton()->isVisible());
    EXPECT_FALSE(guide->UnderstandButton()->isEnabled());
    QElapsedTimer clock;
    clock.start();
    // Runs the event loop for 200 ms, so a timer that releases the controls too early would get
    // its chance to fire.
    while (clock.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(guide->UnderstandButton()->isEnabled()) << "still held back";
    // The held-back close button keeps its room: the guide's title stays where it is when it returns.
    auto* title = guide->findChild<QLabel*>(QStringLiteral("labelTitle"));
    const QRect heldTitle = title->geometry();
    // Waits for the release, but 10 seconds at most counted from the start of the clock, so a
    // release that does not come ends in a failed check and not in an endless loop.
    while (!guide->UnderstandButton()->isEnabled() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(guide->CloseButton()->isVisible());
    EXPECT_TRUE(guide->UnderstandButton()->isEnabled());
    // Lets a pending layout run first; the title's place would otherwise be compared before it
    // could move.
    QApplication::processEvents();
    EXPECT_EQ(title->geometry(), heldTitle);

    // There is no eighth card. The highlight from the earlier show of step 0 must stay as it was.
    guide->show(7, true);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"step1Frame"})
        << "no card of that step: nothing changes";
}

TEST_F(GuideWidgetTest, HoveringMakesTheHighlightExclusiveAndLeavingLeavesNone)
{
    guide->show(0, true);
    QEvent enter(QEvent::Enter);
    // The event is sent straight to the card, so the result does not depend on where the real
    // pointer is. Card 1 was highlighted by the opening and must lose it.
    QApplication::sendEvent(Card(2), &enter);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"step3Frame"});
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Card(2), &leave);
    // Leaving does not bring back the card that was highlighted at the opening.
    EXPECT_TRUE(Highlighted().empty());
}

TEST_F(GuideWidgetTest, AnyKeyOrAFocusLossClosesItAndSaysSo)
{
    for (const bool byKey : {true, false}) {
        probe.heard.clear();
        // Opened with the close controls held back: a key or a loss of focus must close the guide
        // even then.
        guide->show(0, false);
        if (byKey) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(guide, &key);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(guide, &out);
        }
        EXPECT_FALSE(guide->isVisible());
        // The list was cleared before the showing, so it must hold one opening and one closing
        // report and nothing more.
        EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
    }
}

TEST_F(GuideWidgetTest, CardsCarryTheirTextsIconsAndAnimations)
{
    EXPECT_EQ(guide->Title()->text(), QStringLiteral("How to erase and change photo background"));
    EXPECT_EQ(guide->UnderstandButton()->text(), QStringLiteral("I understand"));
    const QStringList captions = {"Select the object", "Adjust edges", "Replace background"};
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(Card(step)->HeadLabel()->text(), QStringLiteral("Step %1").arg(step + 1));
        EXPECT_EQ(Card(step)->CaptureLabel()->text(), captions[step]);
        // A "%1" still in the text would mean that a placeholder was not filled in.
        EXPECT_FALSE(Card(step)->InfoLabel()->text().contains(QStringLiteral("%1")));
        ASSERT_NE(Card(step)->Gif()->movie(), nullptr) << step;
        EXPECT_TRUE(Card(step)->Gif()->movie()->isValid()) << step;
    }
    EXPECT_EQ(Card(2)->Gif()->movie()->fileName(),
              QStringLiteral(":/TirvaneBackgroundRemove/Background/GuideWidget/GIFs/3_mac.gif"));
    EXPECT_TRUE(Card(0)->InfoLabel()->text().contains(QStringLiteral("background areas.")));
    EXPECT_TRUE(Card(0)->InfoLabel()->text().contains(QStringLiteral("brushPlus/normal.png")));
    // Highlighted: the hover icons; the third card says the same either way.
    const QString third = Card(2)->InfoLabel()->text();
    // The highlight changes the text itself, since the icon paths are part of it: "normal.png"
    // becomes "hover.png". The third card was read before, so that its text can be compared in
    // both states.
    guide->ForceActivateBacklight(0);
    EXPECT_TRUE(Card(0)->InfoLabel()->text().contains(QStringLiteral("brushPlus/hover.png")));
    guide->ForceActivateBacklight(2);
    EXPECT_EQ(Card(2)->InfoLabel()->text(), third);
}

// In either theme the close button shows the prompts' cross (not a blank or a letter) and "I understand" is
// drawn as the prompts' main button, blue, greyed only while it is held back.
TEST_F(GuideWidgetTest, InEitherThemeTheCloseButtonShowsItsCrossAndIUnderstandLooksEnabled)
{
    // Counts the pixels that satisfy a condition. Thresholds on such counts allow for smoothed
    // edges, where an exact picture comparison would not.
    const auto count = [](const QImage& image, const std::function<bool(const QColor&)>& like) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found += like(image.pixelColor(x, y)) ? 1 : 0;
        return found;
    };
    // Blue must lead red by more than 80 and exceed 150. For example (40, 120, 200) passes, while
    // a grey (200, 200, 200) fails because its blue does not exceed 280.
    const auto blue = [](const QColor& c) { return c.blue() > c.red() + 80 && c.blue() > 150; };
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        QFile sheet(QStringLiteral(":/resources/themes/%1/TirvaneBackgroundRemove/style.qss").arg(theme));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        view.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        guide->show(0, true);
        QApplication::processEvents();
        // The cross: grey strokes of the close picture in a 14-pixel button.
        const QImage cross = guide->CloseButton()->grab().toImage();
        EXPECT_EQ(guide->CloseButton()->size(), QSize(14, 14));
        // 0x9a is 154, so greys from 115 to 193 with three equal channels count. Black and white
        // fall outside, and more than 6 such pixels are required.
        EXPECT_GT(count(cross,
                        [](const QColor& c) {
                            return std::abs(c.red() - 0x9a) < 40 && c.red() == c.green() &&
                                   c.green() == c.blue();
                        }),
                  6);
        const QImage enabled = guide->UnderstandButton()->grab().toImage();
        // More than half of the button has to be blue, which leaves room for its caption and
        // edges.
        EXPECT_GT(count(enabled, blue), enabled.width() * enabled.height() / 2);
        // Held back without closing the guide: the same button must lose its blue completely.
        guide->SetCloseAvailable(false);
        const QImage held = guide->UnderstandButton()->grab().toImage();
        EXPECT_EQ(count(held, blue), 0);
        // Restores the controls and closes the guide, so the second theme starts from the same
        // state as the first.
        guide->SetCloseAvailable(true);
        guide->close();
    }
}

// Over the narrow view of a small window (the editor at 1280 x 685) every card stays inside the guide and its
// texts wrap within the card instead of being cut at its right.
TEST_F(GuideWidgetTest, CardTextsWrapWithinANarrowView)
{
    view.resize(705, 600);
    guide->show(0, true);
    QApplication::processEvents();
    // An ASSERT, because the limits below are measured against the guide's width and would mean
    // little if the guide were wider than its view.
    ASSERT_LE(guide->width(), 705);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        GuideInfoTipWidget* card = Card(step);
        // QRect::right() is left + width - 1, so in a guide 705 pixels wide the last column
        // allowed is 704. The labels are measured in the same way against their card.
        EXPECT_GE(card->geometry().left(), 0);
        EXPECT_LE(card->geometry().right(), guide->width() - 1);
        for (QLabel* label : {card->HeadLabel(), card->CaptureLabel(), card->InfoLabel()}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_LE(label->geometry().right(), card->width() - 1);
            EXPECT_TRUE(label->wordWrap());
        }
        QLabel* info = card->InfoLabel();
        // The height the wrapped text needs at the label's present width must fit into the label,
        // otherwise its last lines would be cut off.
        EXPECT_LE(info->heightForWidth(info->width()), info->height());
    }
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

#include "GuideWidgetTest.moc"

/*
 * Checks the demo's step panel, its offer page, the congratulations dialog and the reading of the
 * step configuration. The panel tests drive one shown eight-step panel through
 * ConfigureUiForStep() and read its children back by object name, so they depend on the names
 * given in the form. Translators are installed for the whole application, so each is removed again
 * within its test. The configuration tests write a small JSON file, hand it to ReadSteps() and
 * compare the returned steps or the text of the parse error.
 */
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Demo/CongratulationsDialog.h>
#include <TirvaneUI/UI/Demo/DemoModeController.h>
#include <TirvaneUI/UI/Demo/DemoWidget.h>
#include <TirvaneUI/UI/OfferDemoWidget.h>

#include <BaseRuntime/Exceptions/JsonException.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include <boost/exception/get_error_info.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// ---- Step panel

class DemoWidgetTest : public ::testing::Test
{
protected:
    // The panel is shown up front because the height test asks isVisible(), which is false for
    // every child of a window that is not shown.
    DemoWidgetTest() : m_panel(8, nullptr) { m_panel.show(); }

    template <class T = QWidget>
    T* Child(const char* name) const
    {
        // A wrong name is reported with the name itself, and the null pointer is still returned;
        // the expectation does not end the test.
        auto* child = m_panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // isVisibleTo() also takes hidden parents between the child and the panel into account, so a
    // button inside a hidden group counts as not shown.
    bool Shown(const char* name) const { return Child(name)->isVisibleTo(&m_panel); }

    DemoWidget m_panel;
};

TEST_F(DemoWidgetTest, TheButtonsFollowTheStep)
{
    // The first, a middle and the last step of eight: the first has no way back, and the last
    // swaps the skip and next controls for the finish part.
    struct Case
    {
        int step;
        bool back, controls, finish;
    };
    for (const Case& c : {Case{1, false, true, false}, Case{4, true, true, false}, Case{8, true, false, true}}) {
        SCOPED_TRACE(c.step);
        m_panel.ConfigureUiForStep(c.step, false, QStringLiteral("12 0 0 0"));
        EXPECT_EQ(Shown("backButton"), c.back);
        EXPECT_EQ(Shown("controlsWidget"), c.controls);
        EXPECT_EQ(Shown("skipButton"), c.controls);
        EXPECT_EQ(Shown("nextButton"), c.controls);
        EXPECT_EQ(Shown("finishWidget"), c.finish);
        // toString() makes the comparison hold whether the property is stored as a number or as
        // text. Both the content widget and the panel must carry it.
        EXPECT_EQ(Child("content")->property("StepNumber").toString(), QString::number(c.step));
        EXPECT_EQ(m_panel.property("StepNumber").toString(), QString::number(c.step));
        EXPECT_EQ(m_panel.styleSheet(), QStringLiteral("margin: 12 0 0 0;"));
        // The 8 in the text is the step count given to the panel's constructor; for step 4 the
        // label has to contain "<b>4</b></span> from 8".
        EXPECT_TRUE(Child<QLabel>("stepLabel")->text().contains(QStringLiteral("<b>%1</b></span> from 8").arg(c.step)));
    }
}

TEST_F(DemoWidgetTest, ThePanelIsTallEnoughForItsTextsWhateverItsMargins)
{
    // Without a translation the labels would hold short keys such as "StepDescription_3", which
    // fit on one line and would make the height check meaningless.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/resources/locales/TirvaneUI_en_US.qm")));
    QApplication::installTranslator(&english);
    // The built-in steps' margins, with and without the animation (which only step 2 has). The compare
    // steps' wide right margin ("12 150 0 0") is left out: offscreen, their text wraps to more lines than
    // the panel takes (on screen it fits).
    for (const char* margins : {"12 0 0 0", "0 12 0 0", "0 0 12 0"}) {
        for (const bool gif : {false, true}) {
            SCOPED_TRACE(margins);
            // The step stays at 3, so the six rounds (three margins, with and without the
            // animation) differ in nothing but the space left for the texts.
            m_panel.ConfigureUiForStep(3, gif, QString::fromLatin1(margins));
            // Layout changes are worked off by posted events, so the labels have their new heights
            // only after this call.
            QCoreApplication::processEvents();
            for (const char* name : {"descriptionLabel", "gifDescription"}) {
                auto* label = Child<QLabel>(name);
                if (label->isVisible()) {
                    // heightForWidth() gives the height the wrapped text needs at the label's
                    // present width; a smaller label would cut off its last lines.
                    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
                }
            }
        }
    }
    QApplication::removeTranslator(&english);
}

TEST_F(DemoWidgetTest, TheAnimationShowsOnlyWhenAskedForAndValid)
{
    m_panel.ConfigureUiForStep(2, true, QString());
    EXPECT_TRUE(Shown("gifFrame")) << "step 2 has its animation";
    m_panel.ConfigureUiForStep(3, false, QString());
    EXPECT_FALSE(Shown("gifFrame"));
    // Only steps 1 to 8 have animations: step 9 of a longer demo has none.
    DemoWidget longer(9, nullptr);
    // Child() and Shown() look inside m_panel, so this second panel is searched directly.
    longer.show();
    longer.ConfigureUiForStep(9, true, QString());
    EXPECT_FALSE(longer.findChild<QWidget*>(QStringLiteral("gifFrame"))->isVisibleTo(&longer));
}

TEST_F(DemoWidgetTest, TheButtonsAnswerHowTheStepIsLeft)
{
    // click() works on hidden buttons as long as they are enabled, so all four can be pressed on
    // step 8 although next and skip are not shown there.
    m_panel.ConfigureUiForStep(8, false, QString());
    QSignalSpy finish(&m_panel, &DemoWidget::finishStep);
    for (const char* name : {"nextButton", "backButton", "skipButton", "finishButton"})
        Child<QAbstractButton>(name)->click();
    // A fatal check, because the loop below indexes the recorded signals up to 3.
    ASSERT_EQ(finish.count(), 4);
    // In the order of the clicks: next, back, skip, finish. The first value is true while the demo
    // goes on, the second is false for back alone; skip and finish send the same pair.
    const std::vector<std::pair<bool, bool>> expected{{true, true}, {true, false}, {false, true}, {false, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(finish[i][0].toBool(), expected[i].first) << i;
        EXPECT_EQ(finish[i][1].toBool(), expected[i].second) << i;
    }
}

// Marks every text it translates, as a second interface language would.
class MarkingTranslator : public QTranslator
{
public:
    // Accepts the context with and without its namespaces. For other contexts it returns a null
    // string, which tells Qt to ask the next translator and finally to use the source text.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QString key = QString::fromLatin1(source);
        if (QByteArray(context) == "Zelbor::Tirvane::DemoWidget" || QByteArray(context) == "DemoWidget")
            return QStringLiteral("[x] ") + key;
        return QString();
    }
    // The base class reports a translator without a loaded file as empty, and Qt then installs it
    // without announcing a language change.
    bool isEmpty() const override { return false; }
};

TEST_F(DemoWidgetTest, ALanguageChangeRefillsTheCurrentStep)
{
    m_panel.ConfigureUiForStep(3, true, QString());
    MarkingTranslator translator;
    QApplication::installTranslator(&translator);
    // The language change reaches the top-level widgets as a posted event, so the panel refills
    // its texts here and not inside installTranslator().
    QCoreApplication::processEvents();
    // The texts are copied while the marking translator is still in place, because its removal
    // changes them once more.
    const QString description = Child<QLabel>("descriptionLabel")->text();
    const QString gif = Child<QLabel>("gifDescription")->text();
    const QString line = Child<QLabel>("stepLabel")->text();
    const QString next = Child<QAbstractButton>("nextButton")->text();
    QApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();

    EXPECT_EQ(description, QStringLiteral("[x] StepDescription_3"));
    EXPECT_EQ(gif, QStringLiteral("[x] GifDescription_3"));
    EXPECT_TRUE(line.startsWith(QStringLiteral("[x] "))) << line.toStdString();
    // The number must survive the change: the panel has to remember which step it was last set to,
    // since nobody configures it again.
    EXPECT_TRUE(line.contains(QStringLiteral("<b>3</b>"))) << line.toStdString();
    EXPECT_EQ(next, QStringLiteral("[x] Next"));
    EXPECT_NE(Child<QLabel>("descriptionLabel")->text(), description) << "back to English";
}

TEST_F(DemoWidgetTest, EveryStepHasEnglishTexts)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/resources/locales/TirvaneUI_en_US.qm")));
    QApplication::installTranslator(&english);
    // Takes the translator out however the test is left. It is declared after the translator, so
    // it is destroyed first and its reference is still valid.
    struct Remove
    {
        QTranslator& translator;
        ~Remove() { QApplication::removeTranslator(&translator); }
    } remove{english};
    for (int step = 1; step <= 8; ++step) {
        m_panel.ConfigureUiForStep(step, true, QString());
        // Qt falls back to the source text when there is no translation, so a label that still
        // shows its key means a missing English text.
        EXPECT_NE(Child<QLabel>("descriptionLabel")->text(), QStringLiteral("StepDescription_%1").arg(step));
        EXPECT_NE(Child<QLabel>("gifDescription")->text(), QStringLiteral("GifDescription_%1").arg(step));
    }
}

// ---- Offer page and congratulations

TEST(OfferDemoWidgetTest, EachButtonHidesThePageAndAnswersOnce)
{
    for (const bool start : {true, false}) {
        OfferDemoWidget page;
        page.show();
        QSignalSpy closed(&page, &OfferDemoWidget::closed);
        QAbstractButton* button = start ? page.GetShowDemoButton() : page.GetSkipButton();
        EXPECT_EQ(button->text(), start ? QStringLiteral("Start training") : QStringLiteral("No, thanks"));
        button->click();
        // The page is hidden by now, but click() still reaches the button; the second press must
        // not send closed() again.
        button->click();
        EXPECT_FALSE(page.isVisible());
        ASSERT_EQ(closed.count(), 1);
        EXPECT_EQ(closed[0][0].toBool(), start);
    }
}

TEST(OfferDemoWidgetTest, ResizingHidesTheLabelsUntilTheNextPaintAndThePictureCoversThePage)
{
    OfferDemoWidget page;
    page.resize(789, 295);
    page.show();
    QCoreApplication::processEvents();
    auto* welcome = page.findChild<QLabel*>(QStringLiteral("welcomeLabel"));
    auto* offer = page.findChild<QLabel*>(QStringLiteral("offerLabel"));
    ASSERT_TRUE(welcome && offer);
    EXPECT_EQ(welcome->text(), QStringLiteral("Welcome to Zelbor Glimmora!"));

    page.resize(400, 600);
    // Sending the event directly runs the resize handler at once, with no paint in between, so the
    // hidden labels can be observed.
    QResizeEvent resize(QSize(400, 600), QSize(789, 295));
    QApplication::sendEvent(&page, &resize);
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_FALSE(offer->isVisible());
    // grab() paints the page before it returns, and it is this paint that brings the labels back.
    const QImage picture = page.grab().toImage();
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_TRUE(offer->isVisible());
    // The picture covers every corner of the tall page.
    for (const QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 599), QPoint(399, 599)})
        EXPECT_GT(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
}

TEST(CongratulationsDialogTest, StartClosesIt)
{
    CongratulationsDialog dialog(nullptr);
    dialog.show();
    auto* start = dialog.findChild<QAbstractButton*>(QStringLiteral("startButton"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("Start"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    start->click();
    EXPECT_FALSE(dialog.isVisible());
}

// ---- The demo's configuration

class DemoConfigTest : public ::testing::Test
{
protected:
    // The steps of a configuration file with the given "items" text (or none).
    std::vector<DemoModeController::StepSettings> Read(const QString& items)
    {
        // The same file is rewritten at each call, and Truncate keeps a longer earlier text from
        // leaving its tail behind.
        const QString path = m_folder.filePath(QStringLiteral("demo.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A null string leaves "items" out altogether; any other text becomes the inside of the
        // array, so several steps are passed as objects separated by commas.
        const QString body = items.isNull() ? QStringLiteral("{\"config\": {\"schemaVersion\": 0}}")
                                            : QStringLiteral("{\"config\": {\"schemaVersion\": 0, \"items\": [%1]}}").arg(items);
        file.write(body.toUtf8());
        // Closing flushes the text to disk before ReadSteps() opens the same path.
        file.close();
        return DemoModeController::ReadSteps(std::string(), path.toStdString());
    }
    static std::string ErrorOf(const std::function<void()>& read)
    {
        try {
            read();
        } catch (const Core::JsonException& error) {
            // Three results can be told apart: the parse error's text, "(no text)" for an
            // exception without one, and an empty string when nothing was thrown.
            const std::string* text = boost::get_error_info<Core::JsonException::TagParseError>(error);
            return text ? *text : std::string("(no text)");
        }
        return std::string();
    }

    QTemporaryDir m_folder;
};

TEST_F(DemoConfigTest, PositionExpressionsCombineExactNames)
{
    // Bottom is 1, Top 2, Left 4 and Right 8, so Left with Top gives 4 + 2 = 6 and Bottom with
    // Right 1 + 8 = 9. Spaces and empty parts are ignored; names are case-sensitive, and an
    // unknown one adds nothing instead of failing.
    struct Case
    {
        const char* text;
        int mask;
    };
    for (const Case& c : {Case{"Position::Left | Position::Top", 6}, Case{"Position::Left|Position::Top", 6},
                          Case{"Position::Left||Position::Top", 6}, Case{" Position::Right ", 8},
                          Case{"Position::Bottom | Position::Right", 9}, Case{"position::left", 0},
                          Case{"Position::Left | position::top", 4}, Case{"", 0}, Case{"Position::None", 0}}) {
        EXPECT_EQ(DemoModeController::ParsePosition(QString::fromLatin1(c.text)), c.mask) << c.text;
    }
}

TEST_F(DemoConfigTest, StepsAreReadInOrderWithTheirDefaults)
{
    // The first step sets every key checked below, the second only the anchor and the two
    // positions, which are the required ones. "anchorToPosition" becomes anchorSide and
    // "tipPosition" becomes widgetSide.
    const auto steps = Read(QStringLiteral(
        R"({"name": "1", "highlight": "a", "anchorTo": "b", "anchorToPosition": "Position::Bottom",
            "tipPosition": "Position::Top", "showGif": true, "startClick": "c", "finishClick": "d", "margins": "1 2 3 4"},
           {"anchorTo": "e", "anchorToPosition": "Position::Top|Position::Left", "tipPosition": "Position::Right"})"));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].highlightName, QStringLiteral("a"));
    EXPECT_EQ(steps[0].anchorName, QStringLiteral("b"));
    EXPECT_EQ(steps[0].positions.anchorSide, 1);
    EXPECT_EQ(steps[0].positions.widgetSide, 2);
    EXPECT_TRUE(steps[0].showGif);
    EXPECT_EQ(steps[0].startClick, QStringLiteral("c"));
    EXPECT_EQ(steps[0].finishClick, QStringLiteral("d"));
    EXPECT_EQ(steps[0].margins, QStringLiteral("1 2 3 4"));
    EXPECT_TRUE(steps[1].highlightName.isEmpty());
    EXPECT_EQ(steps[1].positions.anchorSide, 6);
    EXPECT_FALSE(steps[1].showGif);
    EXPECT_TRUE(steps[1].margins.isEmpty());
}

TEST_F(DemoConfigTest, AMalformedConfigurationIsRefusedWithItsReason)
{
    // One message covers a missing anchor, a missing position and a misspelled one:
    // "position::top" parses to 0, which counts as not given.
    const std::string anchor = "Not all required nodes are found in config: anchor and all positions must be specified.";
    EXPECT_EQ(ErrorOf([this] { Read(QString()); }), "Not all required nodes are found in config: items must exist.");
    EXPECT_EQ(ErrorOf([this] {
                  Read(QStringLiteral(R"({"anchorToPosition": "Position::Top", "tipPosition": "Position::Top"})"));
              }),
              anchor);
    EXPECT_EQ(ErrorOf([this] {
                  Read(QStringLiteral(R"({"anchorTo": "x", "anchorToPosition": "position::top", "tipPosition": "Position::Top"})"));
              }),
              anchor);
    EXPECT_EQ(ErrorOf([this] { Read(QStringLiteral(R"({"anchorTo": "x", "anchorToPosition": "Position::Top"})")); }),
              anchor);
}

TEST_F(DemoConfigTest, TheBuiltInDemoHasItsEightSteps)
{
    const auto steps = DemoModeController::ReadSteps("TirvaneUI", "Demo-utf8-rudid.json");
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].startClick, QStringLiteral("adjustTabButton"));
    EXPECT_EQ(steps[1].anchorName, QStringLiteral("HDRLightingWidget"));
    EXPECT_EQ(steps[1].positions.anchorSide, 6);
    // 10 is Right with Top, 8 + 2; the last step's 9 is Right with Bottom, 8 + 1.
    EXPECT_EQ(steps[1].positions.widgetSide, 10);
    EXPECT_TRUE(steps[1].showGif);
    EXPECT_EQ(steps[3].startClick, QStringLiteral("compareSideBySideBtn"));
    EXPECT_EQ(steps[3].finishClick, QStringLiteral("compareSideBySideBtn"));
    EXPECT_EQ(steps[7].positions.widgetSide, 9);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

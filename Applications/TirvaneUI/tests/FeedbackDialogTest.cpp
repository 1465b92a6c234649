// The feedback dialog of the editing window and the store edition's rating strip.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/AppStoreFeedbackWidget.h>
#include <TirvaneUI/UI/Dialogs/FeedbackDialog.h>
#include <TirvaneUI/UI/WorkspaceWidget.h>

#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>
#include <TirvaneUtil/UI/FeedbackWidget.h>
#include <TirvaneUtil/Utils/FeedbackSenderWrapper.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Links/LinksManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Settings key the tests share with the dialog: they read it back to tell whether a feedback was
// counted as left.
const std::string FEEDBACK_WAS_LEFT = "FEEDBACK_WAS_LEFT";

// The application object must already exist and be an App::Application, because the cast gives
// null for any other type and the result is dereferenced unchecked.
App::Application& Application()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

// Delivers every feedback at once, as a reachable feedback server would.
class DeliveringSender : public FeedbackSenderWrapper
{
protected:
    // Completes before returning, so a click on the send button comes back with the outcome
    // already handled and the tests need no wait.
    void SendFeedback(const App::Feedback::FeedbackPacket&, Completion completion) override { completion(true); }
};

// The flag lives in the application's settings, which outlast a single test. It is therefore
// cleared on both sides: before, so that a delivery is the only way it can read true, and after,
// so that nothing carries over.
class FeedbackDialogTest : public ::testing::Test
{
protected:
    FeedbackDialogTest() { Application().GetProductSettingsManager()->SetBool(FEEDBACK_WAS_LEFT, false); }
    ~FeedbackDialogTest() override { Application().GetProductSettingsManager()->SetBool(FEEDBACK_WAS_LEFT, false); }

    // Runs the dialog over the parent; the probe acts while it is open.
    void Run(FeedbackDialog& dialog, const std::function<void()>& probe)
    {
        // The zero timer cannot fire until an event loop runs, so it has to be queued before Exec,
        // and the probe then acts inside Exec. Having the dialog as context drops the call if the
        // dialog is gone.
        QTimer::singleShot(0, &dialog, [&dialog, probe] {
            probe();
            // Ends Exec for probes that leave the dialog open; those that closed it themselves
            // skip this.
            if (dialog.isVisible())
                dialog.close();
        });
        dialog.Exec(FeedbackDialogModeDefault);
    }
    // Ticks the privacy box and gives a comment every time, so the address is the one input that
    // differs between tests and decides whether the form is accepted.
    static void Fill(FeedbackDialog& dialog, const QString& email)
    {
        dialog.findChild<CheckBoxEmu*>(QStringLiteral("privacyCheckBox"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("lineEditEmail"))->setText(email);
        dialog.findChild<CustomSelectionTextEdit*>(QStringLiteral("textEditComment"))
            ->setPlainText(QStringLiteral("Love the crop tool"));
    }
    // Gives null when no button has that object name; callers use the result directly, so the
    // names must match the form.
    static QAbstractButton* Button(FeedbackDialog& dialog, const char* name)
    {
        return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
};

TEST_F(FeedbackDialogTest, OpensCentredOverItsParentAndHalfTheDifferenceUpAndLeftOverASmallerOne)
{
    // The first parent is meant to hold the dialog, the second is smaller than it. A dialog 500
    // wide over the 200 wide parent would start at 100 - 250 = -150, left of the parent.
    for (const QSize parentSize : {QSize(1200, 900), QSize(200, 100)}) {
        QWidget parent;
        parent.setGeometry(100, 80, parentSize.width(), parentSize.height());
        parent.show();
        FeedbackDialog dialog(&parent);
        QRect geometry;
        // The geometry is taken inside the probe, while the dialog is open and placed.
        Run(dialog, [&] { geometry = dialog.geometry(); });
        // Each half is rounded down separately. For a width of 501 over 1200 this gives 600 - 250
        // = 350, while halving the difference, 699 / 2, would give 349.
        const QPoint expected = parent.mapToGlobal(QPoint(parentSize.width() / 2 - geometry.width() / 2,
                                                          parentSize.height() / 2 - geometry.height() / 2));
        EXPECT_EQ(geometry.topLeft(), expected) << parentSize.width();
        if (parentSize.width() < geometry.width()) {
            EXPECT_LT(geometry.left(), parent.mapToGlobal(QPoint(0, 0)).x());
        }
    }
}

TEST_F(FeedbackDialogTest, TheCloseButtonClosesWithoutSendingAndInvalidInputKeepsItOpen)
{
    QWidget parent;
    parent.resize(800, 600);
    FeedbackDialog dialog(&parent);
    // Recorded inside the probe, because Run closes whatever is still open and the state could not
    // be told afterwards.
    bool openAfterInvalid = false;
    Run(dialog, [&] {
        Fill(dialog, QStringLiteral("not an address"));
        Button(dialog, "toolButtonSend")->click();
        openAfterInvalid = dialog.isVisible();
        Button(dialog, "toolButtonClose")->click();
    });
    EXPECT_TRUE(openAfterInvalid);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Application().GetProductSettingsManager()->GetBool(FEEDBACK_WAS_LEFT, false));
}

TEST_F(FeedbackDialogTest, AFailedDeliveryKeepsTheDialogOpenWithTheTextsAndSaysSo)
{
    QWidget parent;
    parent.resize(800, 600);
    FeedbackDialog dialog(&parent);
    // All start as false, so a probe that never runs fails the test.
    bool stillOpen = false, errorShown = false, sendUsable = false;
    QString email;
    Run(dialog, [&] {
        Fill(dialog, QStringLiteral("user@example.com"));
        Button(dialog, "toolButtonSend")->click();
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("errorLabel"));
        // The feedback library has no endpoint here: every delivery fails, a little later.
        errorShown = Testing::WaitFor([error] { return error->isVisible(); }, 10000);
        stillOpen = dialog.isVisible();
        // The send button has to be enabled again, or the user could not retry after the failure.
        sendUsable = Button(dialog, "toolButtonSend")->isEnabled();
        email = dialog.findChild<QLineEdit*>(QStringLiteral("lineEditEmail"))->text();
    });
    EXPECT_TRUE(errorShown);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(sendUsable);
    EXPECT_EQ(email, QStringLiteral("user@example.com"));
    EXPECT_FALSE(Application().GetProductSettingsManager()->GetBool(FEEDBACK_WAS_LEFT, false));
}

TEST_F(FeedbackDialogTest, ADeliveredFeedbackClosesTheDialogAndIsRemembered)
{
    QWidget parent;
    parent.resize(800, 600);
    FeedbackDialog dialog(&parent);
    // Replaces the sender before the dialog runs, so the click in the probe already goes to it.
    dialog.Form()->SetSender(std::make_shared<DeliveringSender>());
    bool closed = false;
    Run(dialog, [&] {
        Fill(dialog, QStringLiteral("user@example.com"));
        Button(dialog, "toolButtonSend")->click();
        // Read straight after the click, before Run gets to its own close, so a hidden dialog here
        // can only be the result of the delivery.
        closed = !dialog.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Application().GetProductSettingsManager()->GetBool(FEEDBACK_WAS_LEFT, false));
}

// Each theme draws the close button at the top right as a small cross: a 14 pixel square whose centre, on
// both strokes, is painted while the points beside it, between the strokes, are not.
TEST_F(FeedbackDialogTest, EachThemeDrawsTheCloseButtonAsACross)
{
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        QFile sheet(QStringLiteral(":/resources/themes/%1/TirvaneUI/style.qss").arg(QLatin1String(theme)));
        // Stops here if the theme's sheet is missing, as the pixel checks below would say nothing
        // about the theme.
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        QWidget parent;
        parent.resize(800, 600);
        FeedbackDialog dialog(&parent);
        dialog.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        QImage button;
        QRect place;
        Run(dialog, [&] {
            QAbstractButton* close = Button(dialog, "toolButtonClose");
            // Converted to a format with an alpha channel, because the pixel test below looks at
            // opacity as well as colour.
            button = close->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            // Mapped to the dialog, since the button's own position is relative to its direct
            // parent.
            place = QRect(close->mapTo(&dialog, QPoint(0, 0)), close->size());
        });
        ASSERT_EQ(button.size(), QSize(14, 14));
        EXPECT_GT(place.left(), dialog.width() / 2);
        EXPECT_LT(place.top(), 20);
        // Counts a pixel as stroke if it is more than half opaque and of a middle tone, red 81 to
        // 199. Near black and near white are both left out, so one test serves the dark and the
        // light theme.
        const auto painted = [&button](int x, int y) {
            const QColor colour = button.pixelColor(x, y);
            return colour.alpha() > 128 && colour.red() > 80 && colour.red() < 200;
        };
        // This is 7 for the 14 pixel button. An even width has no single centre pixel, so either
        // (7, 7) or (6, 6) may carry the crossing.
        const int middle = button.width() / 2;
        EXPECT_TRUE(painted(middle, middle) || painted(middle - 1, middle - 1));
        // Point (4, 4) lies on the falling stroke. Its mirror image is x = 13 - 4 = 9, so (9, 4)
        // below lies on the rising one.
        EXPECT_TRUE(painted(middle - 3, middle - 3));
        EXPECT_TRUE(painted(middle + 2, middle - 3));
        // The points (7, 2), (2, 7) and (7, 12) lie in the gaps above, left of and below the
        // crossing, and must differ from the stroke colour at (4, 4).
        for (const QPoint between :
             {QPoint(middle, 2), QPoint(2, middle), QPoint(middle, button.height() - 2)})
            EXPECT_NE(button.pixelColor(between), button.pixelColor(middle - 3, middle - 3))
                << between.x() << ", " << between.y();
    }
}

// ---- Rating strip

class RatingStripTest : public ::testing::Test
{
protected:
    // Can be called repeatedly in one test: the file is truncated and rewritten, and a new
    // customization manager takes the place of the previous one.
    void UseEdition(int storeType)
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("GetApplicationName=Glimmora\nGetStoreType=%1\n[Links]\n"
                                  "REVIEW_FOR_APPSTORE_URL=https://store.example.com/glimmora/review\n")
                       .arg(storeType)
                       .toUtf8());
        // Closing flushes the text to disk before the customization manager is given the path.
        file.close();
        Application().SetCustomizationManager(std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())),
                                              false);
        // Records the addresses in place of opening a browser, and returns true to report each one
        // as opened.
        std::dynamic_pointer_cast<App::LinksManager>(Application().GetLinksManager())
            ->SetUrlOpener([this](const QUrl& url) {
                m_opened.push_back(url);
                return true;
            });
    }
    // The body runs before the members are destroyed, so the application lets go of this manager
    // before the temporary folder goes.
    ~RatingStripTest() override { Application().SetCustomizationManager(nullptr, false); }

    QTemporaryDir m_folder;
    std::vector<QUrl> m_opened;
};

// Marks the strip's texts, as a second interface language would.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no entry, so texts of other contexts
        // stay as they are.
        return QByteArray(context) == "AppStoreFeedbackWidget" ? QStringLiteral("[x] ") + QString::fromLatin1(source)
                                                              : QString();
    }
    // The base class reports empty when no translation file is loaded, and Qt sends no language
    // change for an empty translator.
    bool isEmpty() const override { return false; }
};

TEST_F(RatingStripTest, TheButtonOpensTheStoresReviewPageAndRetranslates)
{
    UseEdition(1);
    AppStoreFeedbackWidget strip;
    strip.show();
    auto* rate = strip.findChild<QAbstractButton*>(QStringLiteral("rateButton"));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), QStringLiteral("Please rate our app in the AppStore"));
    rate->click();
    // Has to hold before the first element is read.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl(QStringLiteral("https://store.example.com/glimmora/review")));
    EXPECT_TRUE(strip.isVisible());

    MarkingTranslator translator;
    QApplication::installTranslator(&translator);
    // Lets the language change reach the strip before its text is read.
    QCoreApplication::processEvents();
    // Copied while the translator is installed, since removing it changes the language again.
    const QString translated = rate->text();
    QApplication::removeTranslator(&translator);
    EXPECT_EQ(translated, QStringLiteral("[x] Please rate our app in the AppStore"));
}

TEST_F(RatingStripTest, TheStripShowsOnlyInTheStoreEdition)
{
    Testing::StartRuntime();
    Testing::UseFixtureTools();
    // The destructor also runs when an ASSERT leaves the test early. Being declared before the
    // widgets, it resets the tools after they are destroyed.
    struct Reset
    {
        ~Reset() { Testing::ResetFixtureTools(); }
    } reset;
    // Takes the store's own type 1 and a neighbour on either side, so a check for merely non-zero
    // would fail at 2.
    for (const int storeType : {0, 1, 2}) {
        SCOPED_TRACE(storeType);
        UseEdition(storeType);
        // Created anew in each round, after the edition is set.
        WorkspaceWidget widget;
        widget.show();
        QCoreApplication::processEvents();
        // The strip must exist in every edition; the editions differ only in whether it is
        // visible.
        auto* strip = widget.findChild<AppStoreFeedbackWidget*>(QStringLiteral("appStoreFrame"));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->isVisible(), storeType == 1);
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

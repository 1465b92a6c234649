/*
 * Checks when the statistics consent dialog is due, what it writes when it shows and which answers
 * switch statistics on. The check under test blocks while the dialog runs modally, so an answerer
 * with a timer is created first; it fires inside the dialog's event loop, reads the preferences
 * and then gives the answer. The fixture owns the application and shares its product settings with
 * the answerer. Each case writes all the values that the decision depends on before it calls the
 * check, so no case inherits from the one before.
 */
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/UI/EnableStatisticsDialog.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace {

using Answer = std::function<void(EnableStatisticsDialog&)>;

// Answers the consent dialog once it runs modally; records whether it ran and what the preferences
// held while it was shown.
class ConsentAnswerer
{
public:
    // Must be created before the call that shows the dialog and stay alive until it returns,
    // because the timer's handler uses this object.
    ConsentAnswerer(Answer answer, std::shared_ptr<App::ISettingsManager> settings)
        : m_answer(std::move(answer)), m_settings(std::move(settings))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }

    bool shown = false;
    // Stays at -1 if no dialog came up, and is also -1 if the dialog showed without a counter in
    // the store.
    int counterWhileShown = -1;
    std::string dateWhileShown;

private:
    void Poll()
    {
        // Null when no modal widget is active or when it is of another type; the timer then simply
        // tries again 5 ms later.
        auto* dialog = qobject_cast<EnableStatisticsDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the answer is given, so an answer that processes events cannot be run a
        // second time.
        m_timer.stop();
        shown = true;
        // Read before the answer, to show what was stored while the question was still open.
        counterWhileShown = m_settings->GetInt(EnableStatisticsDialog::KEY_COUNTER, -1);
        dateWhileShown = m_settings->GetString(EnableStatisticsDialog::KEY_DATE, "");
        m_answer(*dialog);
        // Whatever the answer did, the dialog must end for the check to return.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }

    QTimer m_timer;
    Answer m_answer;
    std::shared_ptr<App::ISettingsManager> m_settings;
};

// Sends the press straight to the widget, so keyboard focus does not matter, and it has been
// handled when the call returns.
void PressKey(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

class ConsentPrompt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<Testing::TestApplication>();
        // The application's own store, so the tests read the same values that the dialog writes.
        settings = m_app->application->GetProductSettingsManager();
        ASSERT_NE(settings, nullptr);
    }

    void TearDown() override { m_app.reset(); }

    // A fresh installation of the given age with statistics off and nothing asked yet.
    void Prepare(int installationDays, bool statistics, int counter, const QString& storedDate)
    {
        // The first start date belongs to the application's settings, the other three values to
        // the product's.
        auto main = m_app->application->GetSettingsManager();
        main->SetString(
            App::ISettingsManager::KEY_FIRST_START_DATE,
            QDateTime::currentDateTimeUtc().addDays(-installationDays).toString(Qt::ISODate).toStdString());
        settings->SetBool(App::ISettingsManager::KEY_STATISTICS, statistics);
        settings->SetInt(EnableStatisticsDialog::KEY_COUNTER, counter);
        settings->SetString(EnableStatisticsDialog::KEY_DATE, storedDate.toStdString());
    }

    // Local time in the dialog's own format, so that the dialog can parse it.
    static QString DaysAgo(int days)
    {
        return QDateTime::currentDateTime().addDays(-days).toString(EnableStatisticsDialog::DATE_FORMAT);
    }

    std::shared_ptr<App::ISettingsManager> settings;

private:
    std::unique_ptr<Testing::TestApplication> m_app;
};

TEST_F(ConsentPrompt, ShowsOnlyWhenDueAndRecordsTheShowingFirst)
{
    struct Case
    {
        const char* name;
        bool statistics;
        int installationDays;
        int counter;
        QString storedDate;
        bool shown;
    };
    // Both waiting times end at 28 days: 27 is too early and 28 is enough, for the age of the
    // installation and for the last showing alike. Counters 0 and 1 still allow a showing and 2
    // does not. An empty date does not hold the dialog back, but one that cannot be parsed does.
    const Case cases[] = {
        {"statistics already on", true, 400, 0, QString(), false},
        {"installation 27 days old", false, 27, 0, QString(), false},
        {"installation 28 days old", false, 28, 0, QString(), true},
        {"second showing after 28 days", false, 400, 1, DaysAgo(28), true},
        {"counter 2", false, 400, 2, QString(), false},
        {"last showing 27 days ago", false, 400, 0, DaysAgo(27), false},
        {"last showing 28 days ago", false, 400, 0, DaysAgo(28), true},
        {"unparsable stored date", false, 400, 0, QStringLiteral("yesterday"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.installationDays, c.statistics, c.counter, c.storedDate);
        // One second of slack, in case the stored format drops fractions: a date written at
        // 12:00:00.9 would read back as 12:00:00 and seem to lie before the start.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        ConsentAnswerer answerer([](EnableStatisticsDialog& dialog) { dialog.reject(); }, settings);

        // The result says whether the dialog was shown, not whether statistics were allowed: it is
        // true here although the answer is a rejection.
        EXPECT_EQ(EnableStatisticsDialog::CheckTrackStatisticsEnabled(nullptr), c.shown);

        EXPECT_EQ(answerer.shown, c.shown);
        EXPECT_EQ(settings->GetBool(App::ISettingsManager::KEY_STATISTICS, false), c.statistics);
        if (c.shown) {
            // Already raised while the dialog is open, from 0 to 1 or from 1 to 2, so a showing
            // counts even if it never gets an answer.
            EXPECT_EQ(answerer.counterWhileShown, c.counter + 1);
            const QDateTime written = QDateTime::fromString(QString::fromStdString(answerer.dateWhileShown),
                                                            EnableStatisticsDialog::DATE_FORMAT);
            EXPECT_TRUE(written.isValid());
            EXPECT_GE(written, before);
        } else {
            // Without a showing nothing may be written. The default "?" tells a missing date from
            // one stored as empty.
            EXPECT_EQ(settings->GetInt(EnableStatisticsDialog::KEY_COUNTER, -1), c.counter);
            EXPECT_EQ(settings->GetString(EnableStatisticsDialog::KEY_DATE, "?"), c.storedDate.toStdString());
        }
    }
}

TEST_F(ConsentPrompt, AllowsOnlyThroughAllowReturnOrEnter)
{
    struct Case
    {
        const char* name;
        Answer answer;
        bool allowed;
    };
    const Case cases[] = {
        {"Allow button", [](EnableStatisticsDialog& d) { d.Form().toolButtonOk->click(); }, true},
        {"Return", [](EnableStatisticsDialog& d) { PressKey(d, Qt::Key_Return); }, true},
        {"Enter", [](EnableStatisticsDialog& d) { PressKey(d, Qt::Key_Enter); }, true},
        {"close button", [](EnableStatisticsDialog& d) { d.Form().toolButtonClose->click(); }, false},
        {"Escape", [](EnableStatisticsDialog& d) { PressKey(d, Qt::Key_Escape); }, false},
        {"other keys",
         [](EnableStatisticsDialog& d) {
             // Neither key may close the dialog or allow anything. It is still open after this
             // answer, so the answerer ends it with a rejection.
             PressKey(d, Qt::Key_A);
             PressKey(d, Qt::Key_Space);
             EXPECT_TRUE(d.isVisible());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An old installation that was never asked, so the dialog is due in each case and only the
        // answer differs.
        Prepare(400, false, 0, QString());
        ConsentAnswerer answerer(c.answer, settings);

        EXPECT_TRUE(EnableStatisticsDialog::CheckTrackStatisticsEnabled(nullptr));

        EXPECT_TRUE(answerer.shown);
        EXPECT_EQ(settings->GetBool(App::ISettingsManager::KEY_STATISTICS, false), c.allowed);
        // The showing is counted once whether the answer was yes or no.
        EXPECT_EQ(settings->GetInt(EnableStatisticsDialog::KEY_COUNTER, -1), 1);
    }
}

TEST_F(ConsentPrompt, FormTextsAndSize)
{
    EnableStatisticsDialog dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(520, 236));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.objectName(), "EnableStatisticsDialog");
    EXPECT_EQ(dialog.Form().labelHead->text(), "<p style=\"line-height:83%\">Help us improve!<p>");
    EXPECT_TRUE(dialog.Form().labelMessage->text().contains(
        "send us anonymous data about how you use the program. This data does not contain any personally "
        "identifiable information and is only used for improving our software."));
    // Together with the check above this fixes the start and the main part of the message and
    // leaves open what stands between them.
    EXPECT_TRUE(dialog.Form().labelMessage->text().startsWith("<p style=\"line-height:130%\">Allow "));
    EXPECT_EQ(dialog.Form().toolButtonOk->text(), "Allow");

    // The theme gives the designed sizes on this desktop (in points the message would not fit its frame).
    dialog.show();
    // pixelSize gives -1 for a font set in points, so these checks also show that the sizes are in
    // pixels. The dialog is shown first so that its style is applied.
    EXPECT_EQ(dialog.Form().labelHead->font().pixelSize(), 18);
    EXPECT_EQ(dialog.Form().labelMessage->font().pixelSize(), 12);
    dialog.hide();

    // A language change shows the form's own head text again; the message keeps the constructor's.
    const QString message = dialog.Form().labelMessage->text();
    QEvent change(QEvent::LanguageChange);
    // Delivered at once, without an event loop, so the texts can be compared right after it.
    QApplication::sendEvent(&dialog, &change);
    EXPECT_EQ(dialog.Form().labelHead->text(), "Help us improve!");
    EXPECT_EQ(dialog.Form().toolButtonOk->text(), "Allow");
    EXPECT_EQ(dialog.Form().labelMessage->text(), message);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

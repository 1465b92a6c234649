/*
 * Runs a real WorkspaceWidget on temporary settings and checks which card its drop page offers,
 * how that card is laid out and clicked, how the pages switch, and how the demo offer is answered.
 * A test first prepares the session folder and the stored keys; SetPanelsEnabled(false) then reads
 * them afresh and fills the preview card, either with the last session or with the demo photo.
 * Settings, application version and tools belong to the whole process, so SetUp() replaces them
 * before the widget exists and TearDown() puts them back after it is gone.
 */
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/ClickableTextImageLabel.h>
#include <TirvaneUI/UI/OfferDemoWidget.h>
#include <TirvaneUI/UI/WorkspaceWidget.h>

#include <TirvaneUtil/UI/Controls/ElidedLabel.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <Testing/LogCapture.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zelbor {
namespace Tirvane {
namespace {

using Stat = DovizIded::IStatisticsEventHandler;
using Events = std::vector<std::pair<std::string, DovizIded::ParamListString>>;

// The two stored values that describe the last session: its id, which names the session folder,
// and the path of the edited file, which the card shows.
const std::string DROP_SESSION_KEY =
    RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string());
const std::string DROP_FILE_KEY =
    RudidUtil::Settings::Name(DovizIded::Settings::OPEN, DovizIded::Settings::FILE, std::string());

// A process id that no longer runs: a child that has ended and been reaped.
pid_t DropFinishedPid()
{
    const pid_t child = fork();
    // _exit() ends the child without running exit handlers or flushing buffers it inherited from
    // the test process.
    if (child == 0)
        _exit(0);
    // Until it is reaped, an ended child remains in the process table and its id still looks
    // alive.
    waitpid(child, nullptr, 0);
    return child;
}

class DropPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime comes first because the settings are reached through GetApplication().
        Testing::StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        Testing::UseFixtureTools();
        // The version is saved before it is overwritten. The tests rely on major version 3:
        // sessions stored by 3.x are offered, one stored by 4.0 is not.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.2.5"));
        SetShowLastSession(true);
        m_widget = std::make_unique<WorkspaceWidget>();
        // The connection has no context object and lasts as long as the widget, so the widget must
        // not outlive m_events.
        QObject::connect(m_widget.get(), &WorkspaceWidget::trackEventString,
                         [this](const std::string& name, const DovizIded::ParamListString& parameters) {
                             m_events.emplace_back(name, parameters);
                         });
    }

    void TearDown() override
    {
        // Destroyed by hand and first: m_events is declared after m_widget and would otherwise go
        // before it, and the settings and tools the widget was built on are still in place here.
        m_widget.reset();
        for (const std::string& key : {DROP_SESSION_KEY, DROP_FILE_KEY})
            GetApplication().GetSettingsManager()->SetString(key, std::string());
        SetShowLastSession(true);
        QCoreApplication::setApplicationVersion(m_version);
        Testing::ResetDocumentSettings();
        Testing::ResetFixtureTools();
    }

    static void SetShowLastSession(bool show)
    {
        // This switch is kept in the product settings, while the session id and file are kept in
        // the general settings manager.
        GetApplication().GetProductSettingsManager()->SetBool(RudidUtil::Settings::SHOW_LAST_SESSION, show);
    }

    static QString SessionFolder(const std::string& id)
    {
        // The trailing slash lets callers append a file name directly. The id is not checked, so
        // "../outside" gives a folder beside the temporary one, which one case below needs.
        return AddLastSeparator(QString::fromStdString(GetTempDirPath(true))) + QString::fromStdString(id) +
               QStringLiteral("/");
    }

    // A session folder as a previous run leaves it; each part only when asked for.
    static void WriteSession(const std::string& id, const std::optional<QByteArray>& lock, bool preview,
                             const std::optional<QByteArray>& settings)
    {
        const QString folder = SessionFolder(id);
        ASSERT_TRUE(QDir().mkpath(folder));
        // A missing optional writes no lock at all, whereas an empty byte array writes an empty
        // lock file; the table below has both.
        if (lock)
            WriteFile(folder + IWorkspaceController::LOCK_NAME, *lock);
        if (preview) {
            QImage image(90, 60, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            ASSERT_TRUE(image.save(folder + IWorkspaceController::PREVIEW_NAME, "PNG"));
        }
        // The settings file is named after the session id plus a fixed extension, so the id
        // appears both in the folder's name and in the file's.
        if (settings)
            WriteFile(folder + QString::fromStdString(id + DovizIded::Settings::SAVE_PROPERTY_EXTENTION),
                      *settings);
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        // The file is closed and flushed when it goes out of scope, so the bytes are on disk when
        // the caller goes on.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray SettingsWithVersion(const std::optional<std::string>& version)
    {
        // Without a version the tree still holds SOURCE and stays readable. A version left out and
        // an empty one are different inputs and lead to different warnings.
        Core::Property tree;
        tree.SetChildT(std::string("SOURCE"), std::string("photo.jpg"));
        if (version)
            tree.SetChildT(DovizIded::Settings::VERSION_NUMBER, *version);
        Core::DataOutputString output;
        Core::PropertySerializer::Serialize(tree, output, false);
        return QByteArray::fromStdString(output.GetString());
    }

    static void SetSessionKeys(const std::string& id, const std::string& file)
    {
        GetApplication().GetSettingsManager()->SetString(DROP_SESSION_KEY, id);
        GetApplication().GetSettingsManager()->SetString(DROP_FILE_KEY, file);
    }

    const Ui_WorkspaceWidget& Ui() const { return m_widget->Form(); }
    QString CardText() const { return Ui().previewLabel->GetTextLabel()->text(); }
    // The full text, not the elided one, so comparisons do not depend on the width of the label.
    QString CardLink() const { return Ui().previewLabel->GetLinkLabel()->GetOriginText(); }

    QTemporaryDir m_folder;
    QString m_version;
    std::unique_ptr<WorkspaceWidget> m_widget;
    Events m_events;
};

TEST_F(DropPageTest, SessionFolderDecidesTheCard)
{
    const QByteArray complete = SettingsWithVersion(std::string("3.1.0"));
    // The test's own process id, which certainly runs while the test does.
    const QByteArray running = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray finished = QByteArray::number(DropFinishedPid());
    struct Case
    {
        const char* name;
        bool showLastSession;
        std::string storedId;  // the id in the preferences
        std::string folderId;  // the folder written, none when empty
        std::optional<QByteArray> lock;
        bool preview;
        std::optional<QByteArray> settings;
        bool sessionCard;
        // Looked at only in cases that write a lock; in the others its value has no effect.
        bool lockStays;
        std::string warning;  // expected start of a warning, none when empty
    };
    // A lock is given up only when it holds a plain process id, with or without a line end, of a
    // process that has ended. Everything else keeps the lock and the demo card: a running owner,
    // text, a sign, 0, -1 or an empty file. The version rows compare major numbers: 3.1.0 matches
    // 3.2.5, 4.0 does not.
    const std::vector<Case> cases = {
        {"complete", true, "s1", "s1", std::nullopt, true, complete, true, false, ""},
        {"preview switched off", false, "s1", "s1", std::nullopt, true, complete, false, false, ""},
        {"running owner", true, "s1", "s1", running, true, complete, false, true,
         "Last session storage locked"},
        {"owner of pid 1", true, "s1", "s1", QByteArray("1\n"), true, complete, false, true,
         "Last session storage locked"},
        {"finished owner", true, "s1", "s1", finished, true, complete, true, false, ""},
        {"finished owner with a new line", true, "s1", "s1", finished + "\n", true, complete, true, false,
         ""},
        {"lock of text", true, "s1", "s1", QByteArray("x"), true, complete, false, true,
         "Last session storage locked"},
        {"lock of -1", true, "s1", "s1", QByteArray("-1"), true, complete, false, true,
         "Last session storage locked"},
        {"lock of 0", true, "s1", "s1", QByteArray("0"), true, complete, false, true,
         "Last session storage locked"},
        {"lock of a signed pid", true, "s1", "s1", "+" + finished, true, complete, false, true,
         "Last session storage locked"},
        {"empty lock", true, "s1", "s1", QByteArray(), true, complete, false, true,
         "Last session storage locked"},
        {"no id", true, "", "s1", std::nullopt, true, complete, false, false,
         "Cannot find preview: last session id is empty"},
        {"id leaving the folder", true, "../outside", "../outside", std::nullopt, true, complete, false,
         false, "Cannot find preview: last session id is empty"},
        {"no folder", true, "s2", "", std::nullopt, true, complete, false, false,
         "Last session folder not found: "},
        {"no thumbnail", true, "s1", "s1", std::nullopt, false, complete, false, false,
         "Last session preview not found: "},
        {"no settings", true, "s1", "s1", std::nullopt, true, std::nullopt, false, false,
         "Last session settings not found: "},
        {"unreadable settings", true, "s1", "s1", std::nullopt, true, QByteArray("{not a tree"), false, false,
         "Cannot read last session settings: "},
        {"no version", true, "s1", "s1", std::nullopt, true, SettingsWithVersion(std::nullopt), false, false,
         "Cannot read last session version number"},
        {"other major version", true, "s1", "s1", std::nullopt, true, SettingsWithVersion(std::string("4.0")),
         false, false, "Inconsistent last session and application version numbers: 4.0 vs 3.2.5"},
        {"empty version", true, "s1", "s1", std::nullopt, true, SettingsWithVersion(std::string()), false,
         false, "Inconsistent last session and application version numbers:  vs 3.2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one widget and one temporary folder, so it is emptied first; otherwise
        // the s1 folder of an earlier case would supply a thumbnail or settings that this case
        // leaves out.
        ASSERT_TRUE(QDir(QString::fromStdString(GetTempDirPath(true))).removeRecursively());
        if (!c.folderId.empty())
            WriteSession(c.folderId, c.lock, c.preview, c.settings);
        SetShowLastSession(c.showLastSession);
        SetSessionKeys(c.storedId, "/photos/last.jpg");
        // Capturing starts after the preparation, so the warnings collected are those of the call
        // below.
        Testing::LogCapture log;
        m_widget->SetPanelsEnabled(false);

        EXPECT_EQ(CardText(), c.sessionCard ? QStringLiteral("Last edited file:")
                                            : QStringLiteral("Is this your first time?"));
        EXPECT_EQ(CardLink(), c.sessionCard ? QStringLiteral("/photos/last.jpg")
                                            : QStringLiteral("Try our amazing demo photo!"));
        // Reading a session whose owner has ended also removes its lock file; a lock that is
        // respected must remain untouched.
        if (c.lock) {
            EXPECT_EQ(QFile::exists(SessionFolder(c.folderId) + IWorkspaceController::LOCK_NAME),
                      c.lockStays);
        }
        const std::vector<std::string> warnings = log.Lines(google::GLOG_WARNING);
        // A card shown, or switched off by the preference, gives no warning; every other refusal
        // gives exactly one. Only its start is compared, because some warnings go on with more
        // detail.
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].substr(0, c.warning.size()), c.warning);
        }
    }
}

// The card's texts show whole on a page with room for them; a long path is elided only where the page is
// too narrow.
TEST_F(DropPageTest, CardTextsFitWhereThereIsRoom)
{
    ASSERT_TRUE(QDir(QString::fromStdString(GetTempDirPath(true))).removeRecursively());
    // With no stored session the card falls back to the demo photo, whose texts are the ones
    // measured below.
    SetSessionKeys("", "");
    m_widget->SetPanelsEnabled(false);
    ASSERT_EQ(CardLink(), QStringLiteral("Try our amazing demo photo!"));
    m_widget->resize(1280, 665);  // the stand-in tools' bar may ask for more
    m_widget->show();
    // activate() lays the page out now instead of at the next layout event; the widths read below
    // would otherwise be stale.
    m_widget->layout()->activate();
    QApplication::processEvents();
    const ElidedLabel* link = Ui().previewLabel->GetLinkLabel();
    const QLabel* text = Ui().previewLabel->GetTextLabel();
    // The width of the whole text in the label's own font fits into the label, so nothing has to
    // be elided.
    EXPECT_LE(link->fontMetrics().horizontalAdvance(CardLink()), link->width());
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
    EXPECT_LE(Ui().dragLabel->sizeHint().width(), Ui().dragLabel->width());

    // A path wider than the page is elided instead of widening the window.
    const int least = m_widget->layout()->totalMinimumSize().width();
    // 412 characters: 8 for the folder, 400 for the name and 4 for the extension.
    const QString path = QStringLiteral("/photos/") + QString(400, QLatin1Char('x')) + QStringLiteral(".jpg");
    Ui().previewLabel->setData(QString(), QSize(), QStringLiteral("Last edited file:"), path);
    m_widget->layout()->activate();
    QApplication::processEvents();
    // The smallest width of the page must not grow with the path, or a long file name would force
    // the window wider.
    EXPECT_EQ(m_widget->layout()->totalMinimumSize().width(), least);
    // The label is narrower than the full path, so the path cannot be shown whole.
    EXPECT_LT(link->width(), link->fontMetrics().horizontalAdvance(path));
}

TEST_F(DropPageTest, OneClickRunsTheLatestChoiceOnce)
{
    QSignalSpy restore(m_widget.get(), &WorkspaceWidget::restoreLastSession);
    QSignalSpy open(m_widget.get(), &WorkspaceWidget::openImage);

    // Version 3.0 shares the major number of 3.2.5, so this session is offered.
    WriteSession("s1", std::nullopt, true, SettingsWithVersion(std::string("3.0")));
    SetSessionKeys("s1", "/photos/last.jpg");
    for (int i = 0; i < 3; ++i)
        m_widget->SetPanelsEnabled(false);
    // The card was filled three times, yet one click restores once: a new choice has to replace
    // the click action of the earlier one, not add to it.
    emit Ui().previewLabel->clicked();
    EXPECT_EQ(restore.count(), 1);
    EXPECT_EQ(open.count(), 0);

    SetSessionKeys(std::string(), std::string());
    // Going through the work page and back makes the widget read the emptied keys and choose the
    // demo photo.
    m_widget->SetPanelsEnabled(true);
    m_widget->SetPanelsEnabled(false);
    emit Ui().previewLabel->clicked();
    // The spy keeps counting from the start, so an unchanged 1 shows that the old restore action
    // did not run along with the new one.
    EXPECT_EQ(restore.count(), 1);
    ASSERT_EQ(open.count(), 1);
    const auto photo = open.at(0).at(0).value<QPixmap>();
    EXPECT_FALSE(photo.isNull());
}

TEST_F(DropPageTest, CardShowsMarkupInAPathAsWritten)
{
    const std::string path = "/photos/<b>bold</b>.jpg";
    WriteSession("s1", std::nullopt, true, SettingsWithVersion(std::string("3.9")));
    SetSessionKeys("s1", path);
    m_widget->SetPanelsEnabled(false);
    // Plain text keeps a label from interpreting tags. The link label and its tooltip must return
    // the path with its tags unchanged; the file itself need not exist.
    EXPECT_EQ(Ui().previewLabel->GetTextLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(CardLink(), QString::fromStdString(path));
    EXPECT_EQ(Ui().previewLabel->GetLinkLabel()->toolTip(), QString::fromStdString(path));
}

TEST_F(DropPageTest, PagesSwitchWithThePanels)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        m_widget->SetPanelsEnabled(enabled);
        // The drop page is emptyPage and the editing page is workPage.
        EXPECT_EQ(Ui().stackedWidget->currentWidget(), enabled ? Ui().workPage : Ui().emptyPage);
        for (const QWidget* panel : std::initializer_list<const QWidget*>{
                 Ui().bottomSubRightFrame, Ui().bottomSubPanel, Ui().topSubPanel}) {
            EXPECT_EQ(panel->isEnabled(), enabled) << panel->objectName().toStdString();
        }
        EXPECT_FALSE(Ui().instrumentsDockWidget->isEnabled());  // no document is bound
        // The first start keeps the button off on the drop page until the demo offer is answered.
        EXPECT_EQ(Ui().openFileButton->isEnabled(), enabled || GetApplication().GetLaunchType() != 1);
        if (enabled) {
            // isHidden() reports an explicit hide, so it gives a meaningful answer although the
            // widget itself is not shown in this test.
            EXPECT_TRUE(Ui().demoFrame->isHidden());
            EXPECT_TRUE(Ui().socialFrame->isHidden());
        }
    }
}

TEST_F(DropPageTest, DemoOfferAnswers)
{
    struct Case
    {
        const char* name;
        bool accept;
    };
    for (const Case& c : {Case{"declined", false}, Case{"accepted", true}}) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same widget, so events of the first round must not count in the
        // second.
        m_events.clear();
        m_widget->SetPanelsEnabled(false);
        Ui().openFileButton->setEnabled(false);  // as on the first start
        QSignalSpy demo(m_widget.get(), &WorkspaceWidget::activateDemoMode);
        const int before = Ui().stackedWidget->count();

        m_widget->OfferShowDemo();
        // QPointer turns null when the page is destroyed, which is how its deletion is noticed
        // below.
        QPointer<OfferDemoWidget> offer = qobject_cast<OfferDemoWidget*>(Ui().stackedWidget->currentWidget());
        ASSERT_TRUE(offer);
        EXPECT_TRUE(Ui().demoFrame->isHidden());
        (c.accept ? offer->GetShowDemoButton() : offer->GetSkipButton())->click();
        // The click takes the page out of the stack at once, while the page object itself is
        // deleted later.
        EXPECT_EQ(Ui().stackedWidget->count(), before);
        // The deferred deletion has to be delivered explicitly, since no event loop is running in
        // the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(offer.isNull());

        ASSERT_EQ(m_events.size(), 1u);
        if (c.accept) {
            EXPECT_EQ(demo.count(), 1);
            EXPECT_EQ(m_events[0].first, Stat::NAME_TAKE_TUTORIAL_CLICK);
            // The offer reports the tutorial as taken on a first start; the demo strip sends the
            // same event name with VAL_NO.
            EXPECT_EQ(m_events[0].second,
                      (DovizIded::ParamListString{{Stat::KEY_FIRST_START, Stat::VAL_YES}}));
        } else {
            EXPECT_EQ(demo.count(), 0);
            // Declining leads back to the drop page and releases the open button that was disabled
            // above.
            EXPECT_EQ(Ui().stackedWidget->currentWidget(), Ui().emptyPage);
            EXPECT_TRUE(Ui().openFileButton->isEnabled());
            EXPECT_EQ(m_events[0].first, Stat::NAME_TUTORIAL_SKIP);
            EXPECT_TRUE(m_events[0].second.empty());
        }
    }
}

TEST_F(DropPageTest, DemoStripStartsTheTutorial)
{
    QSignalSpy demo(m_widget.get(), &WorkspaceWidget::activateDemoMode);
    // The strip's button starts the demo directly, with no offer page in between.
    Ui().demoButton->click();
    EXPECT_EQ(demo.count(), 1);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].first, Stat::NAME_TAKE_TUTORIAL_CLICK);
    EXPECT_EQ(m_events[0].second, (DovizIded::ParamListString{{Stat::KEY_FIRST_START, Stat::VAL_NO}}));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

// The what's-new button against configurations written by the test and a media server on 127.0.0.1.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/AdButton.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Links/LinksManager.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <FormatInfo/Checksum/Crc32.h>
#include <FormatInfo/Config/BaseConfig.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/MediaServer.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// The cast result is dereferenced unchecked, so the running QCoreApplication must already be an
// App::Application when a test or the fixture calls this.
App::Application& Application()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

// Two interface languages, English current.
class TwoLanguages : public App::ILookAndFeelManager
{
public:
    std::list<std::string> GetThemeNames() const override { return {}; }
    void ApplyTheme(const std::string&) override {}
    std::string GetCurrentTheme() const override { return {}; }
    std::list<std::string> GetAvailableLocales() const override { return {"en_US", "de_DE"}; }
    // Only stores the name. AddObserver drops its argument, so nobody hears of a change and a test
    // has to send the LanguageChange event itself.
    void ApplyLocale(const std::string& locale) override { current = locale; }
    std::string GetCurrentLocale() const override { return current; }
    void SetThemeDescription(const ThemeDescription&) override {}
    ThemeDescription GetThemeDescription() const override { return {}; }
    std::string GetStyleSheet() const override { return {}; }
    void AddObserver(App::ILookAndFeelObserver*) override {}
    void RemoveObserver(App::ILookAndFeelObserver*) override {}

    std::string current = "en_US";
};

// An edition with a media server, the news and review links and a recording link opener; fresh resource
// folders and the download services of the program.
class AdButtonTest : public ::testing::Test
{
protected:
    // The checks here are EXPECT because the ASSERT macros return from a void function and do not
    // compile in a constructor; hence the separate test of links before it is used.
    AdButtonTest()
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The address comes from the running server, a member that is constructed before this body
        // starts. The last line holds the page address that the tests look for in m_opened.
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationName=Glimmora\nGetStoreType=0\n[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=" +
            m_server.Address().toUtf8() +
            "\nGLIMMORA_AD_BUTTON_URL_ad_button=https://news.example.com/glimmora\n");
        // Closing flushes the buffered text, so the customization manager finds the complete file.
        file.close();
        Application().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
        auto links = std::dynamic_pointer_cast<App::LinksManager>(Application().GetLinksManager());
        EXPECT_TRUE(links);
        if (links)
            links->SetUrlOpener([this](const QUrl& url) {
                // Returning true reports the page as opened. One test installs an opener that
                // returns false instead.
                m_opened.push_back(url);
                return true;
            });
        // Kept before it is replaced, so that the destructor can put it back.
        m_previousLook = Application().GetLookAndFeel();
        Application().SetLookAndFeel(m_languages);
        // A banner.png left by an earlier test could otherwise pass for a fresh download.
        QDir(Resources()).removeRecursively();
        DownloadableResourceMonitor::Instance().ResetForTests();
        m_validator = std::make_unique<ResourceValidatorManager>();
        // Clicks are stored in the application's settings, which outlive the fixture: a recorded
        // click on revision 2 would hide the button in a later test. Only revisions 0 to 9 are
        // cleared, so a test with a higher one needs a larger bound.
        for (int revision = 0; revision < 10; ++revision)
            Application().GetSettingsManager()->SetBool(AdButton::Configurer::ClickedKey(revision), false);
    }
    ~AdButtonTest() override
    {
        // Undoes the constructor in reverse: the validator was created after the monitor's reset
        // and goes before the next one.
        m_validator.reset();
        DownloadableResourceMonitor::Instance().ResetForTests();
        QDir(Resources()).removeRecursively();
        Application().SetLookAndFeel(m_previousLook);
        Application().SetCustomizationManager(nullptr, false);
    }

    static QString Resources() { return QString::fromStdString(RudidUtil::GetDownloadableResourcesPath("")); }

    // A button as the window makes it: its link set, hidden, then one turn of the event loop.
    std::unique_ptr<AdButton> Button(const QString& configuration = QString())
    {
        // The configuration goes in before the link is set. A null string, the default argument,
        // skips it altogether, while an empty but non-null string would still be written and
        // parsed.
        auto button = std::make_unique<AdButton>();
        if (!configuration.isNull())
            Apply(*button, configuration);
        button->SetUrl(77);
        // This alone would leave isHidden() true, so a button found unhidden after the event loop
        // turn has shown itself again.
        button->setVisible(false);
        QCoreApplication::processEvents();
        return button;
    }
    // Hands the configuration object to the button as the configuration file would.
    void Apply(AdButton& button, const QString& configuration)
    {
        const QString path = m_folder.filePath(QStringLiteral("ad_button.json"));
        // Each call rewrites the same file; Truncate keeps the tail of a longer earlier
        // configuration from trailing behind a shorter one.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The argument is a list of members without outer braces. Item("show": "never") ends up as
        // {"config": {"schemaVersion": 0, "items": [{"show": "never"}]}}.
        file.write(QStringLiteral("{\"config\": {\"schemaVersion\": 0, %1}}").arg(configuration).toUtf8());
        file.close();
        EXPECT_TRUE(RudidUtil::Config::BaseConfig().Parse(button.GetConfigurer(), std::string(),
                                                          path.toStdString(), false));
    }
    static QString Item(const QString& fields) { return QStringLiteral("\"items\": [{%1}]").arg(fields); }
    bool Clicked(int revision) const
    {
        return Application().GetSettingsManager()->GetBool(AdButton::Configurer::ClickedKey(revision), false);
    }
    // Clicks and lets the internet check end.
    void Click(AdButton& button, bool online)
    {
        // Atomic because the check runs off this thread. The check keeps a reference to this
        // local, so a further click has to install a new check first, as each call here does.
        std::atomic<bool> asked{false};
        button.GetConfigurer().SetInternetCheck([&asked, online] {
            asked = true;
            return online;
        });
        button.GetButton()->click();
        Testing::WaitFor([&asked] { return asked.load(); }, 5000);
        // The flag is set before the check returns its answer, so the button has not reacted yet.
        // Twenty turns with 5 ms pauses, about 100 ms, let the answer arrive and take effect.
        for (int turn = 0; turn < 20; ++turn) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }

    QTemporaryDir m_folder;
    Testing::MediaServer m_server;
    // Addresses in the order they were handed to the opener, including those it refused to open.
    std::vector<QUrl> m_opened;
    std::shared_ptr<TwoLanguages> m_languages = std::make_shared<TwoLanguages>();
    std::shared_ptr<App::ILookAndFeelManager> m_previousLook;
    std::unique_ptr<ResourceValidatorManager> m_validator;
};

TEST_F(AdButtonTest, TheModeDecidesWhetherTheButtonShowsAfterTheWindowHidIt)
{
    struct Case
    {
        const char* show;
        bool shown;
    };
    // "Always" and the empty string show the button, but so do both "always" and "once"; this
    // proves only that they are not taken as "never".
    for (const Case& c : {Case{"never", false}, Case{"always", true}, Case{"once", true},
                          Case{"Always", true}, Case{"", true}}) {
        // All cases share one EXPECT line, so the trace names the mode that failed.
        SCOPED_TRACE(c.show);
        const auto button = Button(Item(QStringLiteral("\"show\": \"%1\"").arg(QString::fromLatin1(c.show))));
        EXPECT_EQ(!button->isHidden(), c.shown);
    }
    // Without any configuration the button behaves as "once".
    EXPECT_FALSE(Button()->isHidden());
}

TEST_F(AdButtonTest, AlwaysStaysAfterClicksAndOnlyOpensThePage)
{
    const auto button = Button(Item(QStringLiteral("\"show\": \"always\", \"revision\": 3")));
    Click(*button, true);
    Click(*button, true);
    EXPECT_FALSE(button->isHidden());
    EXPECT_FALSE(Clicked(3));
    // ASSERT, because the next line reads the first element and must not run on an empty vector.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0], QUrl(QStringLiteral("https://news.example.com/glimmora")));
}

TEST_F(AdButtonTest, OnceHidesAfterAClickThatReachesTheInternetForThatRevision)
{
    const QString revision2 = Item(QStringLiteral("\"show\": \"once\", \"revision\": 2"));
    {
        const auto button = Button(revision2);
        Click(*button, false);
        EXPECT_FALSE(button->isHidden()) << "offline: the click is not recorded";
        EXPECT_FALSE(Clicked(2));
        Click(*button, true);
        EXPECT_TRUE(button->isHidden());
        EXPECT_TRUE(button->sizePolicy().retainSizeWhenHidden()) << "the tools beside it stay where they are";
        EXPECT_TRUE(Clicked(2));
        // Both clicks opened the page; being offline prevents only the recording and the hiding.
        EXPECT_EQ(m_opened.size(), 2u);
    }
    // A new button object shares nothing with the first one except the stored settings, so the
    // recorded click is what hides it.
    EXPECT_TRUE(Button(revision2)->isHidden()) << "a later run, the same revision";
    EXPECT_FALSE(Button(Item(QStringLiteral("\"show\": \"once\", \"revision\": 3")))->isHidden())
        << "a raised revision shows it again";
}

// Where no browser opens the page, the click says so in a box and changes nothing else: the button stays,
// unrecorded, and the tool bar beside it keeps its tools.
TEST_F(AdButtonTest, APageThatDoesNotOpenIsToldAndTheButtonStays)
{
    auto links = std::dynamic_pointer_cast<App::LinksManager>(Application().GetLinksManager());
    ASSERT_TRUE(links);
    links->SetUrlOpener([this](const QUrl& url) {
        // Recorded before refusing, so a size of 1 below shows that the opening was attempted.
        m_opened.push_back(url);
        return false;
    });
    // Declared before the button so that it is destroyed after it. The other way round, the window
    // would delete its child and the unique_ptr would delete it a second time.
    QWidget window;
    auto button = Button(Item(QStringLiteral("\"show\": \"once\", \"revision\": 4")));
    button->setParent(&window);
    // setParent() hides a widget, so it has to be shown again explicitly.
    button->show();
    window.show();
    Click(*button, true);
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_FALSE(button->isHidden());
    EXPECT_FALSE(Clicked(4));
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("newsNotOpenedBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("could not be opened"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("news.example.com"))) << box->text().toStdString();
    box->close();
}

TEST_F(AdButtonTest, HideIsFinalWithinTheRun)
{
    const auto button = Button(Item(QStringLiteral("\"show\": \"never\"")));
    // The same configuration shows a button that starts with it, so staying hidden here comes from
    // the earlier "never".
    Apply(*button, Item(QStringLiteral("\"show\": \"always\"")));
    button->SetUrl(77);
    QCoreApplication::processEvents();
    EXPECT_TRUE(button->isHidden());
}

TEST_F(AdButtonTest, AButtonGoneDuringTheInternetCheckIsLeftAlone)
{
    auto button = Button(Item(QStringLiteral("\"show\": \"once\", \"revision\": 4")));
    std::mutex gate;
    // Held before the click, so the check blocks inside its thread until the button is gone.
    gate.lock();
    std::atomic<bool> asked{false};
    button->GetConfigurer().SetInternetCheck([&] {
        asked = true;
        std::lock_guard<std::mutex> wait(gate);
        return true;
    });
    button->GetButton()->click();
    ASSERT_TRUE(Testing::WaitFor([&asked] { return asked.load(); }, 5000));
    // The check is still waiting for the gate, which opens only on the next line; a destructor
    // that waited for the check would hang here.
    button.reset();
    gate.unlock();
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    // An online click in "once" mode normally records its revision, so a false value shows that
    // the late answer was dropped.
    EXPECT_FALSE(Clicked(4));
}

TEST_F(AdButtonTest, TextsFollowTheLanguageWithLineBreaksAndFallBack)
{
    const auto button =
        Button(Item(QStringLiteral("\"text\": {\"en_US\": \"New|features\", \"fr_FR\": \"Nouveau\"}, "
                                   "\"tooltip\": {\"de_DE\": \"Neuigkeiten\"}")));
    QToolButton* tool = button->GetButton();
    // The bar in the configured text becomes a line break. The tooltip has no en_US entry and
    // falls back to the built-in one.
    EXPECT_EQ(tool->text(), QStringLiteral("New\nfeatures"));
    EXPECT_EQ(tool->toolTip(), QStringLiteral("Open browser with Zelbor news"));

    m_languages->current = "de_DE";
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once, so the texts can be read without a turn of the event loop. The
    // German text falls back to the built-in wording, not to the configured English one.
    QApplication::sendEvent(button.get(), &change);
    EXPECT_EQ(tool->text(), QStringLiteral("What's new?"));
    EXPECT_EQ(tool->toolTip(), QStringLiteral("Neuigkeiten"));
}

TEST_F(AdButtonTest, EmptyItemsUseCommon)
{
    const auto button = Button(
        QStringLiteral("\"items\": [], \"common\": {\"show\": \"always\", \"text\": {\"en_US\": \"x\"}}"));
    EXPECT_FALSE(button->isHidden());
    // The button would also be unhidden in the default "once" mode, so it is the text that proves
    // "common" was read.
    EXPECT_EQ(button->GetButton()->text(), QStringLiteral("x"));
}

TEST_F(AdButtonTest, ThePictureIsFetchedOnlyWithAHashAndASimpleName)
{
    // The width is four times 73. Each pair of right and left offsets checked below adds up to
    // 219, which leaves one 73 pixel wide part: 292 - 146 - 73 = 73, for example.
    QImage strip(292, 76, QImage::Format_ARGB32);
    strip.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    // x.y.png is served too, so a button that accepted that name would find a picture.
    for (const char* name : {"banner", "bad name", "x.y"})
        m_server.Serve(QStringLiteral("ad_button"), QString::fromLatin1(name) + QStringLiteral(".png"), png);

    const auto noHash = Button(Item(QStringLiteral("\"name\": \"banner\", \"hash\": \"\"")));
    const auto badName = Button(Item(QStringLiteral("\"name\": \"x.y\", \"hash\": \"EMPTY_HASH\"")));
    const auto fetched = Button(Item(QStringLiteral("\"name\": \"banner\", \"hash\": \"EMPTY_HASH\"")));
    // The two refused buttons were made earlier, so by the time this one has its style sheet they
    // have had at least as long to get theirs.
    ASSERT_TRUE(Testing::WaitFor([&] { return !fetched->GetButton()->styleSheet().isEmpty(); }, 10000));
    const QString style = fetched->GetButton()->styleSheet();
    for (const char* offsets : {"0 219 0 0", "0 146 0 73", "0 73 0 146", "0 0 0 219"})
        EXPECT_TRUE(style.contains(QString::fromLatin1(offsets))) << offsets;
    EXPECT_TRUE(style.contains(QStringLiteral("ad_button/banner.png"))) << style.toStdString();
    // Shows that the name is rejected before any request. The button without a hash shares
    // banner.png with the fetched one, so a count could not tell them apart and only its style
    // sheet is checked.
    EXPECT_EQ(m_server.RequestsOf(QStringLiteral("ad_button"), QStringLiteral("x.y.png")), 0);
    EXPECT_TRUE(noHash->GetButton()->styleSheet().isEmpty());
    EXPECT_TRUE(badName->GetButton()->styleSheet().isEmpty());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

// The background image library: its built-in configuration and the names it accepts, the grid, the ready
// images, the random choice (and its locale rule), the marked image on re-opening, the pick from disk,
// the wrong copy beside the program, and the vetoable tabs of the panel.
#include <TirvaneBackgroundRemove/UI/ImageLibrary/DownloadableImageButton.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImageLibraryWidget.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImagesConfigParser.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/RejectableTabWidget.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <FormatInfo/Config/BaseConfig.h>
#include <QtBridge/Dialogs/StandardDialogs.h>

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// Exercises the image library inside the running application, whose instance must be an
// App::Application because the fixture swaps its look and feel. The config tests hand JSON to
// ImagesConfigParser through BaseConfig, and the widget tests build one ImageLibraryWidget between
// an owner and a popup and listen to its signals. A random pick depends on the look and feel
// installed at that moment, so the locale is set before picking. The checksum test alters a real
// file beside the program and has to put it back, and the tab test plays a refused and then an
// accepted change with one handler.
App::Application& TheApplication()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

// The last argument of Parse is false, so a config that does not fit comes back as parsed == false
// and not as an exception. The images are returned in either case, so callers look at parsed
// first.
std::vector<BackgroundImage> ParseFile(const QString& path, bool& parsed)
{
    ImagesConfigParser parser;
    parsed = RudidUtil::Config::BaseConfig().Parse(parser, std::string(), path.toStdString(), false);
    return parser.Images();
}

// The QFile closes when it goes out of scope, so the bytes are on disk before the caller parses
// the returned path. The path is good only while the folder lives, since QTemporaryDir removes it
// on destruction, and a second call with the same folder overwrites the first config.
QString WriteConfig(const QTemporaryDir& folder, const QByteArray& json)
{
    const QString path = folder.filePath(QStringLiteral("backgrounds.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    return path;
}

TEST(ImagesConfig, TheBuiltInListHasTwentySevenImagesOfWhichOnlyCarpetIsHiddenAndRussian)
{
    ImagesConfigParser parser;
    ASSERT_TRUE(RudidUtil::Config::BaseConfig().Parse(parser, "TirvaneBackgroundRemove",
                                                      "Images-utf8-rudid.json", false));
    const std::vector<BackgroundImage>& images = parser.Images();
    ASSERT_EQ(images.size(), 27u);
    EXPECT_EQ(images.front().name, QStringLiteral("eiffel_tower"));
    for (const BackgroundImage& image : images) {
        // One flag drives both expectations, so a second hidden or localized entry in the list
        // fails here under its own name.
        const bool carpet = image.name == QLatin1String("carpet");
        EXPECT_EQ(image.hidden, carpet) << image.name.toStdString();
        EXPECT_EQ(image.locale, carpet ? QStringLiteral("ru_RU") : QString()) << image.name.toStdString();
    }
    EXPECT_EQ(images.back().name, QStringLiteral("carpet"));
}

TEST(ImagesConfig, NamesThatAreNotPlainResourceNamesAreSkipped)
{
    QTemporaryDir folder;
    bool parsed = false;
    // Seven entries go in and two come out. A path step, quote and bracket characters, an empty
    // name, an entry with no name and a slash are dropped one by one, while letters, digits,
    // underscore and hyphen pass. A bad entry does not fail the list: parsed stays true and the
    // good ones keep their order.
    const auto images = ParseFile(WriteConfig(folder, R"({"config": {"schemaVersion": 0, "items": [
            {"name": "../x"}, {"name": "a'); }"}, {"name": ""}, {"hash": "00000000"},
            {"name": "good_one-2", "hidden": true, "locale": "de_DE"}, {"name": "a/b"}, {"name": "sky"}]}})"),
                                  parsed);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].name, QStringLiteral("good_one-2"));
    EXPECT_TRUE(images[0].hidden);
    EXPECT_EQ(images[0].locale, QStringLiteral("de_DE"));
    EXPECT_EQ(images[1].name, QStringLiteral("sky"));
}

TEST(ImagesConfig, AListWithoutItemsFailsWithTheMissingNodesText)
{
    QTemporaryDir folder;
    ImagesConfigParser parser;
    // The same incomplete config is tried in both modes: with true as the last argument Parse
    // throws, with false it only returns false.
    try {
        RudidUtil::Config::BaseConfig().Parse(
            parser, std::string(), WriteConfig(folder, R"({"config": {"schemaVersion": 0}})").toStdString(),
            true);
        ADD_FAILURE() << "no exception";
    } catch (const Core::JsonException& error) {
        // The text travels as boost error info attached to the exception. get_error_info gives
        // null when that tag was not attached, hence the check before it is read.
        const std::string* text = boost::get_error_info<Core::JsonException::TagParseError>(error);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "Not all required nodes are found in config");
    }
    // Starts as true, so the expectation below holds only if ParseFile really wrote false.
    bool parsed = true;
    ParseFile(WriteConfig(folder, R"({"config": {"schemaVersion": 0}})"), parsed);
    EXPECT_FALSE(parsed) << "the library then takes the built-in list";
}

// A look and feel whose only interest is the interface locale.
class LocaleOnly : public App::LookAndFeelManager
{
public:
    // The base class gets the temporary folder and empty values just so that it can be
    // constructed. The locale is fixed for the object's life, so another locale means another
    // object.
    explicit LocaleOnly(const std::string& locale)
        : LookAndFeelManager(ioPath(QDir::tempPath().toStdString()), std::string(), {}, {}), m_locale(locale)
    {
    }
    std::string GetCurrentLocale() const override { return m_locale; }

private:
    std::string m_locale;
};

// The look and feel belongs to the whole application, so the fixture remembers it on construction
// and puts it back on destruction. Without that, a test's locale would leak into the tests that
// run after it.
class ImageLibraryWidgetTest : public ::testing::Test
{
protected:
    ImageLibraryWidgetTest() : m_previous(TheApplication().GetLookAndFeel()) { popup.resize(600, 500); }
    ~ImageLibraryWidgetTest() override { TheApplication().SetLookAndFeel(m_previous); }

    // The library member already exists when a test calls this, so the tests rely on it asking for
    // the locale at each pick and not keeping the one it was built with.
    void SetLocale(const std::string& locale)
    {
        TheApplication().SetLookAndFeel(std::make_shared<LocaleOnly>(locale));
    }
    // The paths random picks report, n times.
    std::vector<QString> Picks(int n)
    {
        std::vector<QString> picks;
        // The lambda has no receiver object, so it runs directly inside the emit and the pick is
        // in the vector when OnChooseRandomBackground returns. A call that finds no image adds no
        // entry, so the result can be shorter than n.
        const QMetaObject::Connection connection =
            QObject::connect(&library, &ImageLibraryWidget::backgroundFileChanged,
                             [&picks](const QString& file, ImageLibraryWidget::ImageSource type) {
                                 EXPECT_EQ(type, ImageLibraryWidget::Library);
                                 picks.push_back(file);
                             });
        for (int i = 0; i < n; ++i)
            library.OnChooseRandomBackground();
        // The lambda holds a reference to the local vector, so it must be gone before the vector
        // is.
        QObject::disconnect(connection);
        return picks;
    }

    std::shared_ptr<App::ILookAndFeelManager> m_previous;
    QWidget owner;
    QWidget popup;
    // Declared last, so it is built after the two widgets whose pointers it receives and destroyed
    // before them.
    ImageLibraryWidget library{&owner, &popup};
};

TEST_F(ImageLibraryWidgetTest, TheGridPutsDownloadFirstAndThreeImagesARowOverNineRows)
{
    library.SetupImages();
    auto* grid = qobject_cast<QGridLayout*>(library.findChild<QWidget*>(QStringLiteral("content"))->layout());
    ASSERT_NE(grid, nullptr);
    // 26 visible images and the download button make 27 cells, which at three a row is exactly 9
    // full rows. Adding one visible image to the list moves this to 10.
    EXPECT_EQ(grid->rowCount(), 9);
    // An empty cell or an item without a widget gives an empty string, so a missing button fails a
    // comparison and does not crash the test.
    const auto at = [grid](int row, int column) -> QString {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item && item->widget() ? item->widget()->objectName() : QString();
    };
    EXPECT_EQ(at(0, 0), QStringLiteral("downloadButton"));
    EXPECT_EQ(at(0, 1), QStringLiteral("downloadableImageButton_eiffel_tower"));
    EXPECT_EQ(at(0, 2), QStringLiteral("downloadableImageButton_beach"));
    EXPECT_EQ(at(1, 0), QStringLiteral("downloadableImageButton_italy_street"));
    auto* carpet =
        library.findChild<DownloadableImageButton*>(QStringLiteral("downloadableImageButton_carpet"));
    ASSERT_NE(carpet, nullptr) << "the hidden entry exists";
    EXPECT_EQ(grid->indexOf(carpet), -1) << "but gets no cell";
    EXPECT_EQ(library.findChild<QButtonGroup*>(QStringLiteral("btnGroupName"))->buttons().size(), 27);
}

TEST_F(ImageLibraryWidgetTest, ReadyImagesKeepTheirOrderOnceEach)
{
    library.AddReadyImage("/b.jpg", QString());
    library.AddReadyImage("/a.jpg", "ru_RU");
    // Repeats a known path with another locale. The path alone decides what is a duplicate, and
    // the first entry stays as it was: /b.jpg keeps its empty locale and its place.
    library.AddReadyImage("/b.jpg", "de_DE");
    const ImageLibraryWidget::ReadyImages expected = {{"/b.jpg", ""}, {"/a.jpg", "ru_RU"}};
    EXPECT_EQ(library.GetReadyImages(), expected);
}

TEST_F(ImageLibraryWidgetTest, RandomPicksNothingOneOrNeverThePreviousAndNeverTheFirstAtFirst)
{
    SetLocale("en_US");
    QSignalSpy clicks(&library, &ImageLibraryWidget::randomImageClicked);
    // With no ready image a pick is silent on both signals: no file is reported and no click is
    // counted.
    EXPECT_TRUE(Picks(3).empty());
    EXPECT_EQ(clicks.count(), 0);

    library.AddReadyImage("/only.jpg", QString());
    // Under en_US this entry is filtered out and leaves a single candidate. That one has to be
    // allowed to repeat, because a strict rule against repeats would leave no image to choose.
    library.AddReadyImage("/russian.jpg", "ru_RU");
    EXPECT_EQ(Picks(3), (std::vector<QString>(3, "/only.jpg"))) << "one available image every time";
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(ImageLibraryWidgetTest, RandomNeverRepeatsAndTakesLocalImagesOnlyInTheirLocale)
{
    SetLocale("en_US");
    for (const char* path : {"/0.jpg", "/1.jpg", "/2.jpg", "/carpet.jpg"})
        library.AddReadyImage(path, QString::fromLatin1(path) == "/carpet.jpg" ? "ru_RU" : "");
    // Sixty picks make a lucky pass very unlikely: three images drawn independently would avoid a
    // repeat in all 59 neighbouring pairs with a chance of (2/3)^59, about 4 in 100 billion.
    const std::vector<QString> picks = Picks(60);
    ASSERT_EQ(picks.size(), 60u);
    EXPECT_NE(picks.front(), QStringLiteral("/0.jpg")) << "the last pick starts at index 0";
    for (size_t i = 1; i < picks.size(); ++i)
        EXPECT_NE(picks[i], picks[i - 1]) << i;
    EXPECT_EQ(std::count(picks.begin(), picks.end(), "/carpet.jpg"), 0);

    SetLocale("ru_RU");
    // The same library with the same four images now has the carpet among its candidates. The draw
    // is random, so only its presence is checked, not how often it comes.
    const std::vector<QString> russian = Picks(60);
    EXPECT_GT(std::count(russian.begin(), russian.end(), "/carpet.jpg"), 0);
}

TEST_F(ImageLibraryWidgetTest, ReopeningClearsTheMarkedImage)
{
    library.SetupImages();
    auto* group = library.findChild<QButtonGroup*>(QStringLiteral("btnGroupName"));
    group->buttons().at(3)->setChecked(true);
    ASSERT_NE(group->checkedButton(), nullptr);
    // Showing the popup is the one thing done between the two checks, so the clearing has to hang
    // on the popup being shown.
    popup.show();
    EXPECT_EQ(group->checkedButton(), nullptr);
    // Qt does not let the checked button of an exclusive group be unchecked directly, so clearing
    // the mark means lifting exclusivity for a moment. This checks that it was switched on again;
    // otherwise several images could be marked at once.
    EXPECT_TRUE(group->exclusive());
}

TEST_F(ImageLibraryWidgetTest, AFileFromDiskIsReportedAndACancelledDialogReportsNothing)
{
    const QString picture = QDir::temp().filePath(QStringLiteral("sky.png"));
    QSignalSpy reports(&library, &ImageLibraryWidget::backgroundFileChanged);
    // The empty answer plays a cancelled dialog and the path a chosen file. The popup must close
    // in both rounds, but only the second may report.
    for (const QString& answer : {QString(), picture}) {
        popup.show();
        // The hook answers in place of a real dialog, which would wait for a user. It owns a copy
        // of the answer and is removed right after the call, so no later dialog receives it.
        Gui::StandardDialogs::SetHook([answer](const Gui::StandardDialogs::Request&) {
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
        library.OnDownloadFromLocalFile();
        Gui::StandardDialogs::SetHook(nullptr);
        EXPECT_FALSE(popup.isVisible());
    }
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.at(0).at(0).toString(), picture);
    EXPECT_EQ(reports.at(0).at(1).value<ImageLibraryWidget::ImageSource>(), ImageLibraryWidget::File);
}

TEST(DownloadableImageButton, AnImageNotReadyReportsNoFileWhenClicked)
{
    QWidget parent;
    DownloadableImageButton button(BackgroundImage{"not_there_at_all", false, QString()}, "backgrounds",
                                   &parent);
    QSignalSpy chosen(&button, &DownloadableImageButton::imageChosen);
    // StartDownload was not called and no image has this name, so the click finds the button
    // without a file to hand out.
    button.ImageButton()->click();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(button.objectName(), QStringLiteral("downloadableImageButton_not_there_at_all"));
}

// The copy of a library image beside the program is taken only when its CRC-32 is the one of the list.
TEST(DownloadableImageButton, ACopyBesideTheProgramIsReadyOnlyWithTheRightChecksum)
{
    // The application's configuration service, not started: the library registers its built-in list with
    // it, which gives the checksums.
    ConfigProviderManager configurations;
    QWidget owner;
    QWidget popup;
    // Not shown or filled here: it is built for what it registers with configurations, so it has
    // to come after that object, and it is also destroyed before it.
    ImageLibraryWidget library(&owner, &popup);
    const BackgroundImage carpet{"carpet", true, "ru_RU"};
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/carpet.jpg");
    QFile shipped(beside);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << "the build puts the library images beside the program";
    const QByteArray original = shipped.readAll();
    shipped.close();
    // Writes the original bytes back on every way out of the test, including the early return of a
    // failed ASSERT, so that a broken run does not leave the damaged image beside the program.
    struct Restore
    {
        QString path;
        QByteArray bytes;
        ~Restore()
        {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    } restore{beside, original};

    const auto attempt = [&carpet](bool& ready) {
        QWidget parent;
        DownloadableImageButton button(carpet, "backgrounds", &parent);
        // Removes what an earlier attempt or run left in the target folder, so that the outcome
        // depends on the copy beside the program and not on an old download.
        QFile::remove(QDir(button.GetFolderPath()).filePath(QStringLiteral("carpet.jpg")));
        QObject::connect(&button, &DownloadableImageButton::imageReady,
                         [&ready](const QString&, const QString&) { ready = true; });
        button.StartDownload(false);
        QElapsedTimer clock;
        clock.start();
        // The events are pumped here so that work finishing through the event loop can arrive. The
        // wait ends on ready, on Error or after ten seconds, so a stuck download fails the test
        // and does not hang it.
        while (!ready && button.GetStatus().status != DownloadInfo::Error && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return button.GetStatus().status;
    };

    QByteArray wrong = original;
    // Flips four bits of the middle byte and leaves the size as it was, so only the content gives
    // the change away. A CRC-32 detects every error confined to 32 neighbouring bits, so the
    // mismatch is certain and not just likely.
    wrong[wrong.size() / 2] = char(wrong[wrong.size() / 2] ^ 0x5A);
    {
        QFile file(beside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wrong);
    }
    bool ready = false;
    // Any state but Done will do, since the wait may have ended on Error or on the time limit.
    EXPECT_NE(attempt(ready), DownloadInfo::Done);
    EXPECT_FALSE(ready);

    {
        QFile file(beside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    // Must be false on entry, or the wait in attempt would end before its first round.
    ready = false;
    EXPECT_EQ(attempt(ready), DownloadInfo::Done);
    EXPECT_TRUE(ready);
}

TEST(RejectableTabs, ARefusedChangeKeepsTheTabAndAnAcceptedOneIsReportedOnce)
{
    RejectableTabWidget tabs;
    auto* first = new QWidget;
    auto* second = new QWidget;
    first->setMinimumSize(100, 60);
    second->setMinimumSize(180, 90);
    tabs.addTab(first, "Brush");
    tabs.addTab(second, "Lasso");
    tabs.show();
    QApplication::processEvents();
    std::vector<int> reported;
    QObject::connect(&tabs, &RejectableTabWidget::currentTabChanged,
                     [&reported](int index) { reported.push_back(index); });
    bool refuse = true;
    // The verdict goes back through the event reference, so the handler has to run directly inside
    // the emit. It reads refuse at that moment, which lets one connection serve both halves of the
    // test.
    QObject::connect(&tabs, &RejectableTabWidget::currentTabChanging,
                     [&refuse](int, RejectableTabWidget::ChangeEvent& event) { event.accepted = !refuse; });

    // The tab bar switches on its own after the click; the widget goes back and reports the kept tab.
    emit tabs.tabBar()->tabBarClicked(1);
    tabs.tabBar()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(tabs.currentIndex(), 0);
    // A refusal is reported too, but with the kept tab 0 and not the clicked tab 1.
    EXPECT_EQ(reported, std::vector<int>{0});

    refuse = false;
    reported.clear();
    // This time the test does not move the bar itself: the accepted click alone has to bring tab 1
    // to the front, with a single report.
    emit tabs.tabBar()->tabBarClicked(1);
    QApplication::processEvents();
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(reported, std::vector<int>{1});
    const QSize bar = tabs.tabBar()->sizeHint();
    // The expected height is the current page's size hint, raised to at least its minimum hint,
    // plus the tab bar, with no extra room for a frame.
    EXPECT_EQ(tabs.height(),
              second->sizeHint().expandedTo(second->minimumSizeHint()).height() + bar.height());
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

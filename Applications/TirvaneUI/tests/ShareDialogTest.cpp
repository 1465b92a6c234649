// The share dialog over a real document and the fake social service on 127.0.0.1: the album list, new
// albums, the image written for upload and the local copy, the statistics, each error, and an end that
// leaves no request to answer.
#include "SaveDialogTestSupport.h"
#include "TestDocument.h"

#include <TirvaneUI/UI/Dialogs/ButtonWithGif.h>
#include <TirvaneUI/UI/Dialogs/ShareDialog.h>
#include <TirvaneUI/UI/Dialogs/Social/Store.h>

#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>
#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <SocialUpload/Social/FacebookProtocol.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>

#include <Testing/FakeSocialService.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Zelbor::Testing::FakeSocialService;
using Zelbor::Testing::WaitFor;
using Stat = DovizIded::IStatisticsEventHandler;
using Protocol = Social::FacebookProtocol;

const char* const GRAPH = "/graph/";

struct Event
{
    // A test tells events apart by this name and reads the parameters as a map from key to value.
    std::string name;
    DovizIded::ParamListString parameters;
};

// Stands in for the statistics handler and keeps each tracked event in order of arrival. Ordinary
// and once-only events go into the same list, and repeats of once-only events are kept too, so the
// counts in the tests show every call the dialog made.
class RecordingStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.push_back({name, parameters});
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.push_back({name, parameters});
    }
    // Does nothing, so recorded events outlast a cache reset; a test that wants a fresh list
    // clears the events field itself.
    void ResetCache() override {}

    // Returns copies in the order of arrival, so the result stays valid when the list is cleared
    // later. No match gives an empty vector, which the tests use to check that no error was sent.
    std::vector<Event> Named(const std::string& name) const
    {
        std::vector<Event> found;
        for (const Event& event : events)
            if (event.name == name)
                found.push_back(event);
        return found;
    }

    // Public because tests that share one document between several rows clear it between them.
    std::vector<Event> events;
};

// The document's input and output, recording every save and failing those whose target starts with
// failPrefix.
class SaveRecordingEngine : public CountingIOEngine
{
public:
    using CountingIOEngine::CountingIOEngine;

    int Save(const DovizIded::SettingsSave& settings) override
    {
        // Recorded before the failure check, so a save that is made to fail still counts as an
        // attempt.
        saves.push_back(settings);
        // An empty prefix would match every path, hence the first check. With the prefix "/tmp"
        // the first four characters of the path are compared, so "/tmp/a.jpg" fails and
        // "/home/a.jpg" goes on to the real engine. A path shorter than the prefix compares as
        // different and is saved.
        if (!failPrefix.empty() && settings.path.compare(0, failPrefix.size(), failPrefix) == 0)
            return SAVE_FAILED;
        return CountingIOEngine::Save(settings);
    }

    // Empty means that no save is made to fail.
    std::string failPrefix;
    // Copies of the settings as they were at the time of each save, so they can still be examined
    // after the document has gone back to its own settings.
    std::vector<DovizIded::SettingsSave> saves;
};

// The document handed to the dialog. It passes its calls to a real document through its base class
// but puts its own statistics and engine in front, so a test can see what the dialog sends and
// saves. A new instance starts with both records empty.
class ShareDocument : public TestDocument
{
public:
    // The recording engine is built over the engine of the real document, so saves that are not
    // made to fail still write real files.
    explicit ShareDocument(std::shared_ptr<IWorkspaceController> document)
        : TestDocument(document), engine(document->GetIOEngine())
    {
    }

    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override
    {
        // The getter is const but hands out a handler that must be able to record, so the
        // constness of the member is cast away.
        return const_cast<RecordingStatistics*>(&statistics);
    }
    // Both overloads return the same wrapper; if one still returned the engine of the real
    // document, saves made through it would be missing from the record.
    DovizIded::IDovizIdedIOEngine& GetIOEngine() override { return engine; }
    const DovizIded::IDovizIdedIOEngine& GetIOEngine() const override { return engine; }

    RecordingStatistics statistics;
    SaveRecordingEngine engine;
};

// Answers "Message: %1" for one source text: the link of sign-in-again errors shows only with a place
// marker.
class MarkerTranslator : public QTranslator
{
public:
    explicit MarkerTranslator(QString source) : m_source(std::move(source)) {}
    // QTranslator counts as empty until translation data is loaded. This one loads none, so it has
    // to say otherwise for Qt to install it as a working translator.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // The null string for other texts makes Qt go on to the next translator or the source
        // text. The answer holds angle brackets and an ampersand so that a test can see whether
        // the dialog escapes the text around the link.
        return QString::fromUtf8(source) == m_source ? QStringLiteral("%1 <Error> & co") : QString();
    }

private:
    QString m_source;
};

// Gives each test a temporary home folder, a fake service, an application configured for that
// service, and helpers to open a picture, build the dialog and read its widgets. The usual order
// is Open, MakeDialog, then an action and a wait, because the dialog takes m_document when it is
// built and the service answers through the event loop.
class ShareDialogTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(fake.IsListening());
        ASSERT_TRUE(m_folder.isValid());
        // Taken before HOME is changed, so that TearDown can put it back. HOME is moved before the
        // runtime starts, so paths derived from it then lie in the temporary folder.
        m_previousHome = qgetenv("HOME");
        qputenv("HOME", m_folder.filePath(QStringLiteral("home")).toUtf8());
        Zelbor::Testing::StartRuntime();
        ASSERT_TRUE(Zelbor::Testing::UseDocumentSettings(m_folder.path()));
        UseService(true);
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        // The names are out of order, differ in the case of their first letter, and include the
        // name of the default album, so the sorting and the merging of the default entry can both
        // be seen.
        fake.SetAlbums(
            {{QStringLiteral("11"), QStringLiteral("Zeta"), QString(), QStringLiteral("self")},
             {QStringLiteral("12"), QStringLiteral("Zelbor Glimmora Photos"), QString(), QString()},
             {QStringLiteral("13"), QStringLiteral("alpha"), QString(), QString()},
             {QStringLiteral("14"), QStringLiteral("Beta"), QString(), QString()}});
    }

    void TearDown() override
    {
        // Released from the user to the used: the dialog holds the document, the document wraps
        // the real one, and that one was created from the provider.
        m_dialog.reset();
        m_document.reset();
        m_real.reset();
        m_provider.reset();
        // The protocol is a child of the application object and outlives the dialog. Without this
        // the next test would find it still set up for this test's service. Deleting null is
        // harmless when no dialog made one.
        delete ExistingProtocol();
        // Removed so that nothing stored by this test is found by the next. It is done before HOME
        // is restored, while the default path is still worked out for this test.
        QFile::remove(SocialIntegration::Store::DefaultPath());
        // The setting belongs to the application, not to the fixture, and one test switches it
        // off.
        GetApplication().GetProductSettingsManager()->SetBool("Sharing/saveLocal", true);
        Zelbor::Testing::ResetDocumentSettings();
        qputenv("HOME", m_previousHome);
    }

    static Protocol* ExistingProtocol()
    {
        // The null name matches a child of whatever name, and the search stays with the direct
        // children of the application. The result is null until something has created a protocol.
        return QCoreApplication::instance()->findChild<Protocol*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // The edition points the process's protocol at the fake service (or gives no client id).
    void UseService(bool configured, const QUrl& webUrl = QUrl())
    {
        // The same file is rewritten at each call; opening it write-only truncates the earlier
        // content.
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationBaseTitle=Glimmora\nGetApplicationName=Glimmora\nGetStoreType=0\n");
        if (configured) {
            QByteArray section = fake.CustomizationSection(FakeSocialService::FreePort());
            // Only the web address in the section is exchanged; the other lines still lead to the
            // fake service. The search text is built from the service's own address in encoded
            // form, the form in which it is expected in the section.
            if (webUrl.isValid())
                section.replace("WebUrl=" + fake.WebUrl().toEncoded(), "WebUrl=" + webUrl.toEncoded());
            file.write(section);
        }
        file.close();
        // A protocol made earlier would keep working with the old edition, so it goes before the
        // new customization is set. A dialog that uses it must be gone by then, which is why
        // callers reset or have not yet built theirs.
        delete ExistingProtocol();
        GetApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }

    void Open(const QImage& image, const char* name)
    {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        // Qt chooses the format from the file suffix, so the name given by the test decides
        // whether the document is a PNG or a JPEG.
        ASSERT_TRUE(image.save(path));
        OpenPath(path);
    }
    void OpenPath(const QString& path)
    {
        // The real document comes first because the wrapper takes its engine from it. Opening
        // again replaces both, so recorded saves and events start from nothing, even within one
        // test.
        m_real = WorkspaceController::Create(*m_provider, ioPath(path.toStdString()), std::string());
        ASSERT_TRUE(m_real);
        m_document = std::make_shared<ShareDocument>(m_real);
    }
    static QImage Picture(int width = 64, int height = 48)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        return image;
    }

    // A dialog that has signed in and listed the albums.
    void MakeDialog(bool waitForAlbums = true)
    {
        m_dialog = std::make_unique<ShareDialog>(m_document, nullptr);
        // Two entries, the default album and the feed, are there even for an account without
        // albums, so the wait also ends for an empty list. A failed assertion here leaves just
        // this helper; the calling test goes on.
        if (waitForAlbums) {
            ASSERT_TRUE(WaitFor([&] { return Albums()->isEnabled() && Albums()->count() >= 2; }));
        }
    }
    template <class T>
    T* Child(const char* name) const
    {
        // Both the object name and the type must match. The result is null otherwise, and the
        // callers use it unchecked, so a renamed widget in the dialog has to be renamed in the
        // tests as well.
        return m_dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* Albums() const { return Child<QComboBox>("album"); }
    ButtonWithGif* ShareButton() const { return Child<ButtonWithGif>("shareButton"); }
    // Reads the label used for errors of the dialog; the note about a failed local copy is in
    // another label, labelError.
    QString ErrorText() const { return Child<QLabel>("errorLabel")->text(); }
    // 0 is the page with the sharing options and 1 the page shown after success.
    int Page() const { return Child<QStackedWidget>("stackedWidget")->currentIndex(); }
    QStringList AlbumTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Albums()->count(); ++i)
            texts << Albums()->itemText(i);
        return texts;
    }
    // Takes the first entry with exactly this text, so with two albums of one name the one higher
    // in the list is chosen. An unknown text gives -1, which clears the selection.
    void SelectAlbum(const QString& text) const { Albums()->setCurrentIndex(Albums()->findText(text)); }
    QList<FakeSocialService::Request> Uploads() const
    {
        QList<FakeSocialService::Request> found;
        // Matching the end of the path covers an upload to the default album, /graph/me/photos, as
        // well as one to a chosen album, such as /graph/11/photos.
        for (const auto& request : fake.AllRequests())
            if (request.method == "POST" && request.path.endsWith(QLatin1String("/photos")))
                found.append(request);
        return found;
    }
    static QByteArray Field(const FakeSocialService::Request& request, const QString& name)
    {
        // Returns the first part with this name. A missing field and an empty one both give an
        // empty array, so a test that must tell them apart has to look at the parts itself.
        for (const auto& part : FakeSocialService::MultipartParts(request))
            if (part.name == name.toUtf8())
                return part.data;
        return QByteArray();
    }
    // Shares and waits for the success page.
    void ShareAndSucceed()
    {
        // The service keeps its requests for as long as it lives, so the check is for one upload
        // more than before and not for a total of one.
        const int before = Uploads().size();
        ShareButton()->click();
        // The error text is printed with a failed wait, because an error leaves the dialog on page
        // 0 and would otherwise show as a mere timeout.
        ASSERT_TRUE(WaitFor([&] { return Page() == 1; })) << ErrorText().toStdString();
        EXPECT_EQ(Uploads().size(), before + 1);
        EXPECT_EQ(ShareButton()->GetState(), ButtonWithGif::Normal);
    }
    // The share event sent when the dialog goes.
    DovizIded::ParamListString ShareEventOnClose()
    {
        // The event is sent while the dialog is destroyed, so it is read after the reset. The
        // statistics belong to the document, which m_document keeps alive.
        RecordingStatistics& statistics = m_document->statistics;
        m_dialog.reset();
        const auto events = statistics.Named(Stat::NAME_FILE_SHARED);
        // Exactly one event is expected since the list was last cleared, so tests that close
        // several dialogs over one document must clear it in between.
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? DovizIded::ParamListString() : events.back().parameters;
    }
    static QString PicturesFolder() { return DefaultPicturesDirectory(); }
    // Every request of the process's protocol has answered.
    bool Settled() const
    {
        const Protocol* protocol = ExistingProtocol();
        // No protocol counts as settled, since nothing can be open then.
        return !protocol || protocol->OpenRequestCount() == 0;
    }
    // A fresh service (nothing recorded, no answers changed) and a protocol that uses it.
    void RestartService(const QUrl& webUrl = QUrl())
    {
        // The dialog goes first because it uses the protocol. The service is then destroyed and
        // built again in the same member, so lambdas that reach it through the fixture stay valid.
        // UseService comes last, as it writes the addresses of the new service into the edition.
        m_dialog.reset();
        fake.~FakeSocialService();
        new (&fake) FakeSocialService;
        QFile::remove(SocialIntegration::Store::DefaultPath());
        UseService(true, webUrl);
    }
    // What Exec returns once the dialog is closed at once.
    bool ExecAndClose()
    {
        // Exec blocks in its own event loop, so the closing call is queued beforehand and runs
        // once that loop turns. The result tells whether something was shared, not how the dialog
        // was closed: after a share it is true in spite of the reject.
        QTimer::singleShot(0, m_dialog.get(), [this] { m_dialog->reject(); });
        return m_dialog->Exec();
    }

    FakeSocialService fake;
    QTemporaryDir m_folder;
    QByteArray m_previousHome;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_real;
    std::shared_ptr<ShareDocument> m_document;
    std::unique_ptr<ShareDialog> m_dialog;
};

// Fills the album dialog as soon as it shows and presses Create.
class AlbumDialogAnswerer : public QObject
{
public:
    // Must be created before the click on the create button. That click opens a modal dialog and
    // does not return until it closes, so nothing after it could fill in the name; this timer runs
    // inside the modal loop instead.
    explicit AlbumDialogAnswerer(QString name) : m_name(std::move(name))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            // No modal dialog yet, or a different one: try again at the next tick, 5 ms later.
            if (!dialog || dialog->objectName() != QLatin1String("albumDialog"))
                return;
            // Stopped before the click, so the dialog is answered once even if the click lets more
            // events run.
            m_timer.stop();
            dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(m_name);
            dialog->findChild<QToolButton*>(QStringLiteral("createButton"))->click();
        });
        m_timer.start();
    }

private:
    QString m_name;
    QTimer m_timer;
};

TEST_F(ShareDialogTest, AlbumsFollowTheDefaultAndTheFeedByName)
{
    Open(Picture(), "photo.png");
    MakeDialog();
    // The default album and the feed come first, and the account's album with the default name is
    // not listed a second time. The rest is sorted by character code, where capitals precede small
    // letters: B is 66, Z is 90 and a is 97, so "alpha" is last.
    EXPECT_EQ(AlbumTexts(),
              (QStringList{"Zelbor Glimmora Photos", "Share to feed", "Beta", "Zeta", "alpha"}));
    EXPECT_EQ(Albums()->currentIndex(), 0);
    // The default album and the feed carry the same data, so the data alone cannot tell them
    // apart; ShareToFeed does.
    EXPECT_EQ(Albums()->itemData(0).toString(), Protocol::ALBUM_DEFAULT);
    EXPECT_EQ(Albums()->itemData(1).toString(), Protocol::ALBUM_DEFAULT);
    EXPECT_FALSE(m_dialog->ShareToFeed());
    // The permissions are asked for when the list comes back empty, which it did not here.
    EXPECT_TRUE(fake.Requests("GET", "/graph/me/permissions").isEmpty());

    // Reloading keeps the choice: an album by its id, the feed as the feed; a vanished album gives the
    // default one.
    struct Row
    {
        QString chosen;
        QString afterReload;
    };
    for (const Row& row :
         {Row{"Zeta", "Zeta"}, Row{"Share to feed", "Share to feed"},
          Row{"Zelbor Glimmora Photos", "Zelbor Glimmora Photos"}, Row{"alpha", "Zelbor Glimmora Photos"}}) {
        SelectAlbum(row.chosen);
        // Changed in the last row, since the earlier ones need the full list. With album 13 gone,
        // the choice of "alpha" has no match after the reload and falls back to the default entry.
        if (row.chosen == QLatin1String("alpha"))
            fake.SetAlbums({{QStringLiteral("11"), QStringLiteral("Zeta"), QString(), QString()}});
        const int before = fake.Requests("GET", "/graph/me/albums").size();
        Child<QToolButton>("albumsButton")->click();
        // Checked straight after the click, before the event loop can deliver the answer, while
        // creating an album must be blocked.
        EXPECT_FALSE(Child<QToolButton>("createButton")->isEnabled());
        // The request must have arrived and the button must be enabled again; the button alone
        // could be seen in its state from before the reload.
        ASSERT_TRUE(WaitFor([&] {
            return fake.Requests("GET", "/graph/me/albums").size() > before &&
                   Child<QToolButton>("albumsButton")->isEnabled();
        }));
        EXPECT_EQ(Albums()->currentText(), row.afterReload) << row.chosen.toStdString();
        EXPECT_EQ(m_dialog->ShareToFeed(), row.afterReload == QLatin1String("Share to feed"));
    }
}

TEST_F(ShareDialogTest, AnEmptyListChecksThePhotosPermission)
{
    // The same empty list is read in two ways: with user_photos granted the account simply has no
    // albums, and without it the dialog reports the missing permission.
    for (const bool granted : {true, false}) {
        fake.SetAlbums({});
        fake.SetPermissions(granted ? QStringList{"user_photos", "publish_actions"}
                                    : QStringList{"publish_actions"});
        Open(Picture(), "photo.png");
        const int before = fake.Requests("GET", "/graph/me/permissions").size();
        MakeDialog();
        EXPECT_EQ(AlbumTexts(), (QStringList{"Zelbor Glimmora Photos", "Share to feed"}));
        ASSERT_TRUE(WaitFor([&] { return fake.Requests("GET", "/graph/me/permissions").size() > before; }));
        // The request has been seen, but its answer decides the error text, so the text is read
        // once nothing is open.
        ASSERT_TRUE(WaitFor([&] { return Settled(); }));
        EXPECT_EQ(ErrorText(),
                  granted ? QString() : QStringLiteral("Not enought permission to get albums list"));
        // The second round needs both a new dialog and a new protocol to start from its own
        // permissions.
        m_dialog.reset();
        delete ExistingProtocol();
    }
}

TEST_F(ShareDialogTest, ANewAlbumIsAppendedAndSelected)
{
    Open(Picture(), "photo.png");
    MakeDialog();
    // Names already listed (an album of the account, the feed's and the default album's texts) still
    // select the album just created, never the entry that was there before.
    const QStringList names = {QStringLiteral("Aardvark"), QStringLiteral("Zeta"),
                               QStringLiteral("Share to feed"), QStringLiteral("Zelbor Glimmora Photos")};
    for (const QString& name : names) {
        const int count = Albums()->count();
        {
            AlbumDialogAnswerer answerer(name);
            Child<QToolButton>("createButton")->click();
        }
        // The new entry is put at the end and not sorted in, so its index is the old count.
        // "Aardvark" would come before "Beta" in sorted order.
        ASSERT_TRUE(WaitFor([&] { return Albums()->count() == count + 1; }));
        EXPECT_EQ(Albums()->itemText(count), name);
        EXPECT_EQ(Albums()->currentIndex(), count) << name.toStdString();
        EXPECT_EQ(Albums()->currentText(), name);
        EXPECT_FALSE(m_dialog->ShareToFeed());
        // The text cannot prove which of two equal names is selected, so the data is checked:
        // neither the value shared by the default album and the feed, nor 11, the id of the
        // account's older "Zeta".
        EXPECT_NE(Albums()->currentData().toString(), Protocol::ALBUM_DEFAULT);
        EXPECT_NE(Albums()->currentData().toString(), QStringLiteral("11"));
    }
    // Four albums from SetUp plus four created ones: the repeated names made new albums on the
    // service too.
    EXPECT_EQ(fake.Albums().size(), 4 + names.size());
}

TEST_F(ShareDialogTest, StatisticsNameTheAlbumKind)
{
    // One case per kind of album, with the statistics value and the published flag that its upload
    // must carry.
    struct Row
    {
        const char* created;   // the album created first, or nullptr
        const char* selected;  // then chosen by its text (the first so named), or nullptr: the new album
        std::string value;
        QString published;
    };
    // For the feed the photo is uploaded unpublished and a separate post shows it, so its
    // published flag is false and its album value is the plain "no". The other rows publish the
    // photo directly.
    const Row rows[] = {
        {nullptr, "Zelbor Glimmora Photos", Stat::VAL_SHARE_ALBUM_ZGL, Protocol::PUBLISH_TRUE},
        {nullptr, "Share to feed", Stat::VAL_NO, Protocol::PUBLISH_FALSE},
        {nullptr, "Beta", Stat::VAL_SHARE_ALBUM_USER, Protocol::PUBLISH_TRUE},
        {"Fresh", nullptr, Stat::VAL_TYPE_NEW, Protocol::PUBLISH_TRUE},
        // A new album named like one of the account's: the older one chosen is no new album.
        {"Beta", "Beta", Stat::VAL_SHARE_ALBUM_USER, Protocol::PUBLISH_TRUE},
    };
    Open(Picture(), "photo.png");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.created ? row.created : "-") + " " +
                     (row.selected ? row.selected : "new"));
        // A new dialog for each row over the same document and service, so albums created in
        // earlier rows are in the list of the later ones.
        MakeDialog();
        if (row.created) {
            AlbumDialogAnswerer answerer(QString::fromLatin1(row.created));
            const int count = Albums()->count();
            Child<QToolButton>("createButton")->click();
            ASSERT_TRUE(WaitFor([&] { return Albums()->count() == count + 1; }));
        }
        // Without a text to select, the album just created stays chosen. In the last row two
        // albums are named "Beta"; the new one is at the end, so the search by text finds the
        // older one.
        if (row.selected) {
            SelectAlbum(QString::fromLatin1(row.selected));
        }
        Child<QComboBox>("privacy")->setCurrentIndex(2);
        const int feedPosts = fake.Requests("POST", "/graph/me/feed").size();
        ShareAndSucceed();
        EXPECT_EQ(Field(Uploads().last(), Protocol::FIELD_PUBLISHED), row.published.toUtf8());
        EXPECT_EQ(Field(Uploads().last(), Protocol::FIELD_PRIVACY), Protocol::PRIVACY_ME.toUtf8());
        // Exactly one more feed post for the feed row and none for the others.
        EXPECT_EQ(fake.Requests("POST", "/graph/me/feed").size(),
                  feedPosts + (row.value == Stat::VAL_NO ? 1 : 0));
        const DovizIded::ParamListString parameters = ShareEventOnClose();
        EXPECT_EQ(parameters.at(Stat::KEY_SHARE_ALBUM), row.value);
        EXPECT_EQ(parameters.at(Stat::KEY_SHARE_PRIVACY), Stat::KEY_SHARE_PRIVACY_ME);
        EXPECT_EQ(parameters.at(Stat::KEY_SHARE_PC_SAVED), Stat::VAL_YES);
        // The document serves all rows, and ShareEventOnClose expects a single event.
        m_document->statistics.events.clear();
    }
}

TEST_F(ShareDialogTest, ClosingWithoutSharingSendsTheInitialValues)
{
    Open(Picture(), "photo.png");
    // Set before the dialog is made, because the check box takes its starting state from it.
    GetApplication().GetProductSettingsManager()->SetBool("Sharing/saveLocal", false);
    MakeDialog();
    EXPECT_FALSE(Child<QCheckBox>("saveToDirectory")->isChecked());
    EXPECT_EQ(Child<CustomSelectionTextEdit>("tags")->toPlainText(),
              QStringLiteral("#zelbor #zelborglimmora"));
    // The whole map is compared, so an extra key fails as well. There is no privacy key without a
    // share, while StatisticsNameTheAlbumKind finds one after sharing. The service name is read
    // here, while the protocol made for the dialog is known to exist.
    const DovizIded::ParamListString expected = {
        {Stat::KEY_SHARE_SHARING_PLACE, ExistingProtocol()->ServiceName().toStdString()},
        {Stat::KEY_SHARE_ALBUM, Stat::VAL_SHARE_ALBUM_ZGL},
        {Stat::KEY_SHARE_PC_SAVED, Stat::VAL_NO},
        {Stat::KEY_SHARE_VIEW_POST_CLICK, Stat::VAL_NO},
        {Stat::KEY_SHARE_VIEW_FOLDER_CLICK, Stat::VAL_NO},
    };
    EXPECT_EQ(ShareEventOnClose(), expected);
    EXPECT_TRUE(m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR).empty());
}

TEST_F(ShareDialogTest, CaptionIsMessageLineFeedAndTags)
{
    Open(Picture(), "photo.png");
    MakeDialog();
    Child<QCheckBox>("saveToDirectory")->setChecked(false);
    struct Row
    {
        QString message;
        QString tags;
    };
    // The line feed is there even when one side is empty: "Sunset" and "#sea" give "Sunset\n#sea",
    // no message gives "\n#sea", and two empty fields give "\n".
    for (const Row& row : {Row{"Sunset", "#sea"}, Row{"", "#sea"}, Row{"Sunset", ""}, Row{"", ""}}) {
        Child<CustomSelectionTextEdit>("message")->setPlainText(row.message);
        Child<CustomSelectionTextEdit>("tags")->setPlainText(row.tags);
        const int before = Uploads().size();
        ShareButton()->click();
        ASSERT_TRUE(WaitFor([&] { return Page() == 1 && Uploads().size() > before; }));
        EXPECT_EQ(QString::fromUtf8(Field(Uploads().last(), Protocol::FIELD_CAPTION)),
                  row.message + "\n" + row.tags);
        // Back to the options page, so that the wait for page 1 in the next row cannot be met by
        // the success of this one.
        Child<QStackedWidget>("stackedWidget")->setCurrentIndex(0);
    }
}

TEST_F(ShareDialogTest, UploadIsAPlainJpegOfAtMost2048Pixels)
{
    struct Row
    {
        int width;
        int height;
        QSize uploaded;
    };
    // A side of 2048 is still allowed, so the first picture keeps its size. The second is one
    // pixel too high: its height becomes 2048 and its width 2048 * 600 / 2049, which is 599 in
    // whole numbers.
    for (const Row& row :
         {Row{2048, 600, QSize(2048, 600)}, Row{600, 2049, QSize(2048 * 600 / 2049, 2048)}}) {
        Open(Picture(row.width, row.height), row.width > row.height ? "wide.jpg" : "tall.jpg");
        MakeDialog();
        // Without the local copy the upload is the one save of the share, so the record must hold
        // exactly one entry.
        Child<QCheckBox>("saveToDirectory")->setChecked(false);
        // Put into the metadata so that the test can show the author stays out of the uploaded
        // file.
        m_real->MetadataSettings().SetAuthor(QStringLiteral("Ada Author"));
        // A copy on purpose. A reference to the engine's settings would change along with them and
        // the comparison at the end would compare them with themselves.
        const DovizIded::SettingsSave before = m_document->engine.GetSettingsSave();
        const QString name = m_document->GetFileName();
        const bool changed = m_document->HasChanged();
        ShareAndSucceed();

        ASSERT_EQ(m_document->engine.saves.size(), 1u);
        const DovizIded::SettingsSave& written = m_document->engine.saves.back();
        EXPECT_EQ(written.codec,
                  RudidUtil::FormatHelper::GetFormatDescription(RudidUtil::FormatHelper::FORMAT_JPEG, true)
                      .second.codec);
        // The temporary file must not become the document's own save target.
        EXPECT_FALSE(written.rememberTarget);
        ASSERT_EQ(written.formatSettings.size(), 1u);
        const auto* jpeg =
            dynamic_cast<const RudidUtil::JpegFormatSettings*>(written.formatSettings.front().get());
        // The cast gives null for settings of another format, and the quality below could not be
        // read then.
        ASSERT_NE(jpeg, nullptr);
        EXPECT_EQ(jpeg->GetQuality(), 4);

        const QByteArray data = Field(Uploads().last(), QStringLiteral("source"));
        // A JPEG stream starts with the bytes FF D8. The author is searched for in the raw bytes
        // of the file and then in the metadata handed to the save.
        EXPECT_TRUE(data.startsWith("\xff\xd8"));
        EXPECT_FALSE(data.contains("Ada Author"));
        EXPECT_TRUE(WorkspaceMetadata::GetAuthor(written.metadata).isEmpty());
        QImage uploaded;
        ASSERT_TRUE(uploaded.loadFromData(data, "JPEG"));
        // One pixel of tolerance, since the scaled side may be rounded up or down: 599.7 may
        // become 599 or 600.
        EXPECT_NEAR(uploaded.width(), row.uploaded.width(), 1);
        EXPECT_NEAR(uploaded.height(), row.uploaded.height(), 1);

        // The document is as it was.
        const DovizIded::SettingsSave& after = m_document->engine.GetSettingsSave();
        EXPECT_EQ(after.path, before.path);
        EXPECT_EQ(after.extension, before.extension);
        EXPECT_EQ(after.codec, before.codec);
        EXPECT_EQ(after.rememberTarget, before.rememberTarget);
        EXPECT_EQ(after.processing.size(), before.processing.size());
        EXPECT_EQ(after.formatSettings.size(), before.formatSettings.size());
        EXPECT_EQ(m_document->GetFileName(), name);
        EXPECT_EQ(m_document->HasChanged(), changed);
        m_dialog.reset();
    }
}

TEST_F(ShareDialogTest, LocalCopiesOfOneMinuteAreNumbered)
{
    Open(Picture(), "photo.png");
    MakeDialog();
    QStringList names;
    // The three shares must fall into one minute; they are made again when the minute turned.
    for (int attempt = 0; attempt < 3; ++attempt) {
        names.clear();
        // Each attempt starts with an empty folder, or copies left by the attempt before would
        // shift the numbers and the count.
        QDir(PicturesFolder()).removeRecursively();
        QDir().mkpath(PicturesFolder());
        for (int i = 0; i < 3; ++i) {
            // The dialog stays on the success page after a share, and ShareAndSucceed would take
            // that page for the success of the next one.
            Child<QStackedWidget>("stackedWidget")->setCurrentIndex(0);
            ShareAndSucceed();
        }
        names = QDir(PicturesFolder()).entryList(QDir::Files, QDir::Name);
        // Chopping four characters removes ".png" and leaves the name down to the minute. If the
        // minute turned between the shares, a later name has a different stem and the round is
        // repeated. In the sorted list the unnumbered name comes first, because a dot sorts before
        // a digit.
        if (names.size() == 3 && names[1].startsWith(names[0].chopped(4)) &&
            names[2].startsWith(names[0].chopped(4)))
            break;
    }
    ASSERT_EQ(names.size(), 3);
    const QString stem = names[0].chopped(4);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^fb_\\d{4}-\\d\\d-\\d\\d-\\d\\dh\\d\\d$")).match(stem).hasMatch())
        << stem.toStdString();
    EXPECT_EQ(names, (QStringList{stem + ".png", stem + "01.png", stem + "02.png"}));
    // A local copy keeps the metadata choice of the document but not its name.
    EXPECT_EQ(m_document->GetFileName(), m_folder.filePath(QStringLiteral("photo.png")));
    // Closed by reject, yet true, because the picture was shared.
    EXPECT_TRUE(ExecAndClose());
}

TEST_F(ShareDialogTest, CopiesOfFormatsTheEngineCannotWriteAreJpeg)
{
    // A GIF picture: the engine reads it but writes no GIF.
    const QByteArray gif =
        QByteArray::fromHex("47494638396102000200800000ff000000ff002c00000000020002000002028451003b");
    const QString path = m_folder.filePath(QStringLiteral("tiny.gif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();
    OpenPath(path);
    MakeDialog();
    ShareAndSucceed();
    const QStringList names = QDir(PicturesFolder()).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 1);
    // The suffix and the content must both be JPEG, so the copy is also loaded with the format
    // given instead of guessed.
    EXPECT_TRUE(names[0].endsWith(QLatin1String(".jpg"))) << names[0].toStdString();
    QImage copy;
    EXPECT_TRUE(copy.load(QDir(PicturesFolder()).filePath(names[0]), "JPEG"));
    EXPECT_EQ(m_document->GetFileName(), path);
}

TEST_F(ShareDialogTest, AFailedLocalCopyDoesNotStopTheShare)
{
    Open(Picture(), "photo.png");
    MakeDialog();
    // Limits the failure to the local copy: the image for the upload is written to another place,
    // so its save goes through.
    m_document->engine.failPrefix = PicturesFolder().toStdString();
    ShareAndSucceed();
    EXPECT_EQ(Child<QLabel>("labelError")->text(), QStringLiteral("Can't save file to directory"));
    const auto* folder = Child<QToolButton>("folder");
    // There is no saved copy whose folder could be opened.
    EXPECT_FALSE(folder->isEnabled());
    EXPECT_TRUE(QDir(PicturesFolder()).entryList(QDir::Files).isEmpty());
    // Not an error of the dialog; the share counts.
    EXPECT_TRUE(m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR).empty());
    EXPECT_TRUE(ExecAndClose());
}

TEST_F(ShareDialogTest, FeedPostKeepsTheDialogBusyAndDestructionCancelsIt)
{
    Open(Picture(), "photo.png");
    MakeDialog();
    SelectAlbum(QStringLiteral("Share to feed"));
    // Held before the click, so the post cannot be answered before the test looks at the busy
    // dialog.
    fake.Hold("POST", "/graph/me/feed");
    ShareButton()->click();
    ASSERT_TRUE(WaitFor([&] { return fake.Requests("POST", "/graph/me/feed").size() == 1; }));
    // Only the held post is open.
    Protocol* protocol = ExistingProtocol();
    // The photo is uploaded before the feed post, so this waits until the earlier requests have
    // been finished and counted off.
    ASSERT_TRUE(WaitFor([&] { return protocol->OpenRequestCount() == 1; }));
    EXPECT_EQ(ShareButton()->GetState(), ButtonWithGif::Busy);
    EXPECT_FALSE(Child<QWidget>("optionsFrame")->isEnabled());
    EXPECT_EQ(Page(), 0);
    // A click while busy shares nothing.
    ShareButton()->click();
    EXPECT_EQ(protocol->OpenRequestCount(), 1);
    // The one upload is that of the first click.
    EXPECT_EQ(Uploads().size(), 1);

    // Destroyed while the post is open: the post is cancelled at once, nothing waited.
    m_dialog.reset();
    EXPECT_EQ(protocol->OpenRequestCount(), 0);
    // Gives a callback still queued for the destroyed dialog the chance to run here, inside this
    // test.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Covers the other kinds of request a dialog can leave behind. Each row names the request to hold
// and the action that sends it.
TEST_F(ShareDialogTest, DestroyedWithARequestOpenNothingReachesIt)
{
    struct Row
    {
        const char* name;
        QByteArray method;
        QString path;
        std::function<void()> start;
    };
    const std::vector<Row> rows{
        {"album creation", "POST", "/graph/me/albums",
         [this] {
             AlbumDialogAnswerer answerer(QStringLiteral("Held"));
             Child<QToolButton>("createButton")->click();
         }},
        {"permission check", "GET", "/graph/me/permissions", [this] { ShareButton()->click(); }},
        {"upload", "POST", "/graph/11/photos",
         [this] {
             // Chosen by id, because the path held in this row contains the album's id.
             Albums()->setCurrentIndex(Albums()->findData(QStringLiteral("11")));
             ShareButton()->click();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(Picture(), "photo.png");
        MakeDialog();
        // Requests left from the start of the dialog must be finished first, or they could be
        // counted as the request the row starts.
        ASSERT_TRUE(WaitFor([&] { return Settled(); }));
        const int before = fake.Requests(row.method, row.path).size();
        fake.Hold(row.method, row.path);
        row.start();
        ASSERT_TRUE(WaitFor([&] { return fake.Requests(row.method, row.path).size() > before; }));
        Protocol* protocol = ExistingProtocol();
        // Proves that a request is really open before the dialog goes; otherwise the zero below
        // would say nothing.
        ASSERT_GT(protocol->OpenRequestCount(), 0);
        // Cancelled at once with the dialog, and never answered afterwards.
        m_dialog.reset();
        EXPECT_EQ(protocol->OpenRequestCount(), 0);
        // Lets the service answer a request that nobody waits for any more; the loop below then
        // gives that answer 200 ms to arrive.
        fake.Release(row.method, row.path);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(protocol->OpenRequestCount(), 0);
    }
}

TEST_F(ShareDialogTest, EachErrorShowsItsMessageAndReason)
{
    // prepare changes the service before the dialog exists, and act triggers the error once the
    // listing is done. Rows whose error comes from the listing or the sign-in need no act.
    struct Row
    {
        const char* message;
        std::function<void(ShareDialogTest&)> prepare;
        std::function<void(ShareDialogTest&)> act;  // after the albums are listed
    };
    const auto share = [](ShareDialogTest& test) { test.ShareButton()->click(); };
    const auto create = [](ShareDialogTest& test) {
        AlbumDialogAnswerer answerer(QStringLiteral("New"));
        test.Child<QToolButton>("createButton")->click();
    };
    const auto nothing = [](ShareDialogTest&) {};
    const Row rows[] = {
        {"Can't create temporary file", nothing,
         [](ShareDialogTest& test) {
             // Changed just around the click, since the temporary file is made during the click
             // itself, and restored at once for the sake of whatever else uses the folder.
             const QByteArray previous = qgetenv("TMPDIR");
             // Nothing can be made in /proc, not even by root.
             qputenv("TMPDIR", "/proc");
             test.ShareButton()->click();
             qputenv("TMPDIR", previous);
         }},
        {"Can't save file for share", nothing,
         [](ShareDialogTest& test) {
             // The image for the upload is written below the temporary path, so its save fails.
             // The test's home folder lies there too, so the local copy is switched off to leave a
             // single failing save.
             test.m_document->engine.failPrefix = QDir::tempPath().toStdString();
             test.Child<QCheckBox>("saveToDirectory")->setChecked(false);
             test.ShareButton()->click();
         }},
        {"Not enought permission to upload",
         [](ShareDialogTest& test) { test.fake.SetPermissions({"user_photos"}); }, share},
        {"Upload error",
         [](ShareDialogTest& test) { test.fake.SetAnswer("POST", "/graph/me/photos", 500, "{}"); }, share},
        {"Upload error",
         [](ShareDialogTest& test) { test.fake.SetAnswer("GET", "/graph/me/permissions", 500, "{}"); },
         share},
        {"Can't get albums list",
         [](ShareDialogTest& test) { test.fake.SetAnswer("GET", "/graph/me/albums", 500, "{}"); }, nothing},
        {"Not enought permission to get albums list",
         [](ShareDialogTest& test) {
             // An empty list makes the dialog check the permissions, and without user_photos that
             // check turns the empty list into an error.
             test.fake.SetAlbums({});
             test.fake.SetPermissions({"publish_actions"});
         },
         nothing},
        {"Not enought permission to create album",
         [](ShareDialogTest& test) {
             // The same failed creation as in the next row. The missing user_photos permission
             // makes the difference: the dialog then names the permission as the cause instead of
             // the general failure.
             test.fake.SetAnswer("POST", "/graph/me/albums", 500, "{}");
             test.fake.SetPermissions({"publish_actions"});
         },
         create},
        {"Can't create album",
         [](ShareDialogTest& test) { test.fake.SetAnswer("POST", "/graph/me/albums", 500, "{}"); }, create},
        {"Auth error. Try again.",
         [](ShareDialogTest& test) { test.fake.SetConsent(FakeSocialService::Consent::Deny); }, nothing},
        {"Auth error. Try again.", [](ShareDialogTest& test) { test.UseService(false); }, nothing},
    };
    Open(Picture(), "photo.png");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        m_document->statistics.events.clear();
        m_document->engine.failPrefix.clear();
        // Must come before prepare, because it replaces the service and sets the edition again,
        // which would undo what prepare changed.
        RestartService();
        fake.SetAlbums({{QStringLiteral("11"), QStringLiteral("Zeta"), QString(), QString()}});
        row.prepare(*this);
        // In the sign-in rows the albums are not listed and the error comes without an action, so
        // the wait for the button and the act are skipped.
        const bool signsIn = std::string(row.message) != "Auth error. Try again.";
        MakeDialog(false);
        if (signsIn) {
            // The button and not the list is waited for, because the listing itself fails in some
            // rows, and the button is enabled again then as well.
            ASSERT_TRUE(WaitFor([&] { return Child<QToolButton>("albumsButton")->isEnabled(); }));
            row.act(*this);
        }
        ASSERT_TRUE(WaitFor([&] { return !m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR).empty(); }));
        // The event may come while other requests are still open; waiting for them makes sure that
        // no second error follows and that the text is the final one.
        ASSERT_TRUE(WaitFor([&] { return Settled(); }));
        EXPECT_EQ(ErrorText(), QString::fromLatin1(row.message));
        const auto errors = m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].parameters.at(Stat::KEY_ERROR_REASON), row.message);
        EXPECT_EQ(errors[0].parameters.at(Stat::KEY_ACTION_NAME), "SHARE");
        EXPECT_EQ(Page(), 0);
        // After an error the dialog is back in its normal state on the options page, ready for
        // another try.
        EXPECT_EQ(ShareButton()->GetState(), ButtonWithGif::Normal);
        m_dialog.reset();
        delete ExistingProtocol();
        QFile::remove(SocialIntegration::Store::DefaultPath());
    }
}

TEST_F(ShareDialogTest, LaterErrorsSendTheirOwnReasons)
{
    Open(Picture(), "photo.png");
    // Affects the creation alone: the listing uses GET on the same path, so the dialog still
    // starts with its albums.
    fake.SetAnswer("POST", "/graph/me/albums", 500, "{}");
    MakeDialog();
    // Set after the dialog has its albums, so that the first error comes from the reload below and
    // not from the start.
    fake.SetAnswer("GET", "/graph/me/albums", 500, "{}");
    Child<QToolButton>("albumsButton")->click();
    ASSERT_TRUE(WaitFor([&] { return !m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR).empty(); }));
    {
        AlbumDialogAnswerer answerer(QStringLiteral("New"));
        Child<QToolButton>("createButton")->click();
    }
    ASSERT_TRUE(WaitFor([&] { return m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR).size() == 2; }));
    const auto errors = m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR);
    // The two reasons must differ in the order of the errors; a reason kept from the first would
    // show up in the second.
    EXPECT_EQ(errors[0].parameters.at(Stat::KEY_ERROR_REASON), "Can't get albums list");
    EXPECT_EQ(errors[1].parameters.at(Stat::KEY_ERROR_REASON), "Can't create album");
    EXPECT_EQ(errors[1].parameters.at(Stat::KEY_ACTION_NAME), "SHARE");
}

TEST_F(ShareDialogTest, SignInAgainLinkIsEscapedHttpsOnly)
{
    MarkerTranslator translator(QStringLiteral("Can't get albums list"));
    // Installed before a dialog is made, so that the error text is already translated with the
    // place marker when it is shown.
    QCoreApplication::installTranslator(&translator);
    struct Row
    {
        bool https;
        QString href;
    };
    Open(Picture(), "photo.png");
    for (const bool https : {false, true}) {
        SCOPED_TRACE(https);
        RestartService();
        // Read after the restart, since the address belongs to the new service. That is why the
        // edition is written a second time below, now with the wanted scheme.
        QUrl web = fake.WebUrl();
        if (https)
            web.setScheme(QStringLiteral("https"));
        UseService(true, web);
        // The address holds an ampersand, which must appear as &amp; inside the link.
        fake.SetProfileLink(web.toString() + QStringLiteral("profile.php?id=1&name=x"));
        fake.SetAnswer("GET", "/graph/me/albums", 500, "{}");
        MakeDialog(false);
        ASSERT_TRUE(WaitFor([&] { return !ErrorText().isEmpty(); }));
        // Again once the profile address has come.
        ASSERT_TRUE(WaitFor([&] { return Settled(); }));
        Child<QToolButton>("albumsButton")->click();
        // Two errors: one from the start of the dialog and one from the click, whose text is the
        // one checked.
        ASSERT_TRUE(
            WaitFor([&] { return m_document->statistics.Named(Stat::NAME_PROGRAM_ERROR).size() >= 2; }));
        const QString text = ErrorText();
        // The marker is replaced by the link, while the text after it is escaped, so "<Error> &
        // co" is shown as words and not read as markup.
        EXPECT_TRUE(text.endsWith(QLatin1String(" &lt;Error&gt; &amp; co"))) << text.toStdString();
        if (https) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("<a href=\"https://127.0.0.1:")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("profile.php?id=1&amp;name=x\">"))) << text.toStdString();
        } else {
            // A profile address without https is not used as a link target; the dialog's own
            // "#relogin" takes its place.
            EXPECT_TRUE(text.startsWith(QStringLiteral("<a href=\"#relogin\">"))) << text.toStdString();
        }

        // Following the link signs in again.
        const int signIns = fake.BrowserUrls().size();
        // The signal is emitted directly, as a click on the link would do, and the sign-in shows
        // as one more address opened in the browser.
        emit Child<QLabel>("errorLabel")->linkActivated(QStringLiteral("#relogin"));
        EXPECT_TRUE(WaitFor([&] { return fake.BrowserUrls().size() > signIns; }));
        m_dialog.reset();
        m_document->statistics.events.clear();
        delete ExistingProtocol();
        QFile::remove(SocialIntegration::Store::DefaultPath());
    }
    // The translator is a local object and applies to the whole application, so it is taken out
    // before it goes and later tests see the source texts again.
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

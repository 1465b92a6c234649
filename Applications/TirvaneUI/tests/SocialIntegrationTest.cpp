// The process's Facebook protocol and its token store: the edition's application data, one protocol
// object, and a token kept in a private file of its own, never in the preferences or the log.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/Social/SocialIntegration.h>
#include <TirvaneUI/UI/Dialogs/Social/Store.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <SocialUpload/Social/FacebookProtocol.h>

#include <Testing/FakeSocialService.h>
#include <Testing/LogCapture.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <memory>
#include <string>

namespace Zelbor {
namespace SocialIntegration {
namespace {

using Testing::FakeSocialService;

// Gives only the permission bits: a regular file's 0100600 becomes 0600. If the file cannot be
// read the result is -1, which equals none of the expected modes.
int Mode(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 0777);
}

// Tells whether a path still leads to the same file. The structure is zeroed first, so a failed
// stat gives 0 and not a random number.
ino_t Inode(const QString& path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

// The customization manager and the protocol belong to the whole process. Each test may replace
// them, and TearDown() puts the manager back and removes the protocol and its token file.
class SocialIntegrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_application = Tirvane::FindApplication();
        ASSERT_NE(m_application, nullptr);
        ASSERT_TRUE(m_folder.isValid());
        m_previous = m_application->GetCustomizationManager();
    }

    void TearDown() override
    {
        // The protocol goes first, while the store file and the customization it was made under
        // are still there. Deleting null is harmless if the test made none.
        delete Existing();
        QFile::remove(Store::DefaultPath());
        m_application->SetCustomizationManager(m_previous, false);
    }

    // The protocol of the process if there is one, without making one.
    Social::FacebookProtocol* Existing() const
    {
        // The protocol is a direct child of the application object, so a search without a name
        // finds it. Null means that none exists; facebookProtocol() would create one.
        return QCoreApplication::instance()->findChild<Social::FacebookProtocol*>(QString(),
                                                                                  Qt::FindDirectChildrenOnly);
    }

    // Writes an edition file with the given sections after the two names and makes it the current
    // customization. Sections may be empty, which leaves only the names.
    void UseCustomization(const QByteArray& sections)
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GetOrganizationName=Zelbor\nGetProductName=Glimmora\n" + sections);
        // Closing writes out the buffered text, so the manager created below reads the whole file.
        file.close();
        // A protocol made earlier would keep the settings it was built with. Once it is gone, the
        // next facebookProtocol() call builds one from the new edition.
        delete Existing();
        m_application->SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }

    App::Application* m_application = nullptr;
    std::shared_ptr<App::ICustomizationManager> m_previous;
    QTemporaryDir m_folder;
};

TEST_F(SocialIntegrationTest, StoreKeepsAPrivateFileReplacedAtomically)
{
    // With a mask of 0 the system takes no bits away, so 0600 and 0700 can only come from the
    // store itself.
    const mode_t umask = ::umask(0);  // the modes must not depend on the process's mask
    const QString folder = m_folder.filePath(QStringLiteral("config/Accounts"));
    const QString path = folder + QStringLiteral("/Glimmora.json");
    Store store(path);
    // Neither the file nor its folder exists yet; reading must give the default.
    EXPECT_EQ(store.value(QStringLiteral("absent"), QStringLiteral("default")), QStringLiteral("default"));

    store.setValue(QStringLiteral("facebook/accessToken"), QStringLiteral("tök€n"));
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(Mode(folder), 0700);
    // A second store has nothing in memory, so this reads the file and shows that the non-ASCII
    // token survives the round trip.
    EXPECT_EQ(Store(path).value(QStringLiteral("facebook/accessToken")), QStringLiteral("tök€n"));

    // Each change is a new file put in place by a rename; nothing else is left in the folder.
    const ino_t before = Inode(path);
    store.setValue(QStringLiteral("facebook/expires"), QStringLiteral("2030-01-01T00:00:00Z"));
    // Writing into the old file would keep its inode. With a rename, old and new exist side by
    // side for a moment, so their numbers must differ.
    EXPECT_NE(Inode(path), before);
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would show
    // up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Glimmora.json")});
    EXPECT_EQ(Mode(path), 0600);

    // An empty value removes the key.
    store.setValue(QStringLiteral("facebook/accessToken"), QString());
    EXPECT_EQ(store.value(QStringLiteral("facebook/accessToken"), QStringLiteral("none")),
              QStringLiteral("none"));
    // Removing one key must leave the others in the file.
    EXPECT_EQ(store.value(QStringLiteral("facebook/expires")), QStringLiteral("2030-01-01T00:00:00Z"));

    // A damaged file reads as empty and is replaced by the next change; a wider folder is narrowed.
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not json");
    damaged.close();
    // The folder's mode is now 0705: all rights for the owner, read and enter for others. The next
    // change has to bring it back to 0700.
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The same store object returned this key a moment ago, so getting the default now shows that
    // it reads the file anew and keeps no old copy.
    EXPECT_EQ(store.value(QStringLiteral("facebook/expires"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    store.setValue(QStringLiteral("key"), QStringLiteral("value"));
    EXPECT_EQ(Store(path).value(QStringLiteral("key")), QStringLiteral("value"));
    EXPECT_EQ(Mode(folder), 0700);
    ::umask(umask);
}

TEST_F(SocialIntegrationTest, TheShippedEditionLeavesSharingUnconfigured)
{
    FakeSocialService browser;  // catches any page the sign-in would open
    m_application->SetCustomizationManager(
        std::make_shared<App::CustomizationManager>(ioPath("TirvaneCustomSettingsGlimmora.ini")), false);
    const Social::OAuth2::AuthInfo info =
        FacebookAuthInfo(m_application->GetCustomizationManager()->GetReader().get());
    EXPECT_TRUE(info.clientId.isEmpty());
    EXPECT_EQ(info.redirectPort, 31415);
    EXPECT_EQ(info.scope, QStringLiteral("public_profile,user_photos,publish_actions"));

    // TearDown() leaves no protocol behind, so this call builds one from the edition set above.
    Social::FacebookProtocol* protocol = facebookProtocol();
    EXPECT_FALSE(protocol->IsConfigured());
    Testing::LogCapture log;
    int calls = 0;
    // Starts with the opposite of the expected answer, so the check below passes only if the
    // callback has set it.
    Social::RequestResult result = Social::RequestResult::Success;
    protocol->Login({}, [&](qint64, Social::RequestResult answer) {
        ++calls;
        result = answer;
    });
    ASSERT_TRUE(Testing::WaitFor([&] { return calls > 0; }));
    EXPECT_EQ(result, Social::RequestResult::Failure);
    // The capture begins just before Login(), so the one warning belongs to this failed sign-in.
    EXPECT_EQ(log.Lines(google::GLOG_WARNING).size(), 1u);
    EXPECT_TRUE(browser.BrowserUrls().isEmpty());
}

TEST_F(SocialIntegrationTest, OneProtocolServesTheProcess)
{
    UseCustomization(QByteArray());
    // A QPointer becomes null when its object is deleted, which lets the test see the deletion
    // below.
    QPointer<Social::FacebookProtocol> first = facebookProtocol();
    ASSERT_TRUE(first);
    EXPECT_EQ(facebookProtocol(), first.data());
    EXPECT_EQ(first->parent(), QCoreApplication::instance());
    EXPECT_EQ(first->ApplicationName(), QStringLiteral("Zelbor Glimmora"));
    EXPECT_NE(dynamic_cast<Store*>(first->store()), nullptr);

    delete first.data();
    EXPECT_FALSE(first);
    // After a deletion the function must make a new protocol and not return the old pointer. The
    // two addresses are not compared, as the new object may get the memory of the old one.
    QPointer<Social::FacebookProtocol> second = facebookProtocol();
    ASSERT_TRUE(second);
    EXPECT_EQ(facebookProtocol(), second.data());
}

TEST_F(SocialIntegrationTest, SignInKeepsTheTokenInItsOwnFileOnly)
{
    FakeSocialService fake;
    ASSERT_TRUE(fake.IsListening());
    UseCustomization(fake.CustomizationSection(FakeSocialService::FreePort()));

    Testing::LogCapture log;
    const int verbosity = FLAGS_v;
    // Raises the verbosity so that detailed messages are captured too and can be searched for the
    // token.
    FLAGS_v = 30;
    int calls = 0;
    Social::RequestResult result = Social::RequestResult::Failure;
    facebookProtocol()->Login({}, [&](qint64, Social::RequestResult answer) {
        ++calls;
        result = answer;
    });
    ASSERT_TRUE(Testing::WaitFor([&] { return calls > 0; }));
    FLAGS_v = verbosity;
    EXPECT_EQ(result, Social::RequestResult::Success);
    EXPECT_EQ(fake.LastSignInQuery().queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
              QStringLiteral("public_profile,user_photos,publish_actions"));

    // The token is in the private store file and in no other file of the user's configuration.
    const QString storePath = Store::DefaultPath();
    EXPECT_EQ(Mode(storePath), 0600);
    EXPECT_EQ(Mode(QFileInfo(storePath).absolutePath()), 0700);
    auto* preferences = dynamic_cast<App::SettingsManager*>(m_application->GetSettingsManager().get());
    ASSERT_NE(preferences, nullptr);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    bool inStore = false;
    for (QDirIterator files(config, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const bool holds = file.readAll().contains(fake.AccessToken().toUtf8());
        // QFileInfo compares the files themselves, so two spellings of the same path still match.
        if (QFileInfo(path) == QFileInfo(storePath)) {
            inStore = holds;
        } else {
            EXPECT_FALSE(holds) << path.toStdString();
        }
    }
    // True only if the walk came across the store file and found the token in it, which also
    // proves that the search can find the token where it is.
    EXPECT_TRUE(inStore);
    // The preferences file must lie in the folder searched, or the loop would pass without having
    // looked at it.
    EXPECT_TRUE(QFileInfo(preferences->FilePath()).absoluteFilePath().startsWith(config));
    for (int severity = 0; severity < google::NUM_SEVERITIES; ++severity)
        for (const std::string& line : log.Lines(severity)) {
            EXPECT_EQ(line.find(fake.AccessToken().toStdString()), std::string::npos) << line;
        }

    // A new protocol finds the stored sign-in.
    delete facebookProtocol();
    EXPECT_TRUE(facebookProtocol()->IsLoggedIn());
    facebookProtocol()->Logout();
    // Read through a fresh store, so the sign-out must have removed the token from the file and
    // not just from the protocol.
    EXPECT_FALSE(Store(storePath).value(QString::fromLatin1("facebook/accessToken")).size());
}

}  // namespace
}  // namespace SocialIntegration
}  // namespace Zelbor

/*
 * Checks that SettingsManager keeps values from one store to the next, holds its writes back on
 * request and refuses unusable names. The value cases pair a writer with a matching reader and
 * share one parameterized test; the other tests deal with keys, separate stores and the moment at
 * which a file is written. Tests that store something open ScopedUserFolders first, because the
 * files lie in the user's configuration folder. Holding writes is a static state that covers all
 * stores, so each HoldWrites is paired with a ReleaseWrites.
 */
#include <AppFrame/Settings/SettingsManager.h>

#include "AppFrameTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace App {
namespace {

using Bytes = std::vector<unsigned char>;

// Copies the bytes of the text as they are, so a character beyond ASCII takes more than one
// element.
Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Each call builds a new object with the same two names and so on the same file; this is how the
// tests reopen a store.
std::unique_ptr<SettingsManager> MainStore()
{
    return std::make_unique<SettingsManager>(QStringLiteral("Glimmora"), QStringLiteral("Zelbor"));
}

// One value: how to write it, and whether a store reads back what was written.
struct ValueCase
{
    const char* label;
    std::function<void(ISettingsManager&)> write;
    std::function<void(const ISettingsManager&)> expectRead;
};

// The default passed to GetInt differs from the written value, or a lost value would go unnoticed:
// 0 is read with default 7, and 7 would be read with default 8. The lambdas capture by copy, since
// they run long after this function has returned.
ValueCase IntCase(const char* label, int value)
{
    return {
        label, [=](ISettingsManager& store) { store.SetInt("value", value); },
        [=](const ISettingsManager& store) { EXPECT_EQ(store.GetInt("value", value == 7 ? 8 : 7), value); }};
}

// Reading with the opposite value as default makes a lost entry fail for true and for false.
ValueCase BoolCase(const char* label, bool value)
{
    return {label, [=](ISettingsManager& store) { store.SetBool("value", value); },
            [=](const ISettingsManager& store) { EXPECT_EQ(store.GetBool("value", !value), value); }};
}

// An empty text has to come back empty; getting "default" would mean that it was taken for an
// absent key.
ValueCase StringCase(const char* label, const std::string& value)
{
    return {label, [=](ISettingsManager& store) { store.SetString("value", value); },
            [=](const ISettingsManager& store) { EXPECT_EQ(store.GetString("value", "default"), value); }};
}

// As with texts, an empty array must stay distinct from a missing key.
ValueCase BytesCase(const char* label, const Bytes& value)
{
    return {label, [=](ISettingsManager& store) { store.SetBytes("value", value); },
            [=](const ISettingsManager& store) {
                EXPECT_EQ(store.GetBytes("value", ToBytes("default")), value);
            }};
}

// The folders are new for each case. All cases use the key "value", so a shared folder could let
// one case read what another wrote.
class SettingsValueTest : public ::testing::TestWithParam<ValueCase>
{
protected:
    Testing::ScopedUserFolders m_folders;
};

TEST_P(SettingsValueTest, ReadsBackInTheSameRunAndThroughANewStore)
{
    {
        // The inner block destroys this store before the second one is created, so the later read
        // does not rely on the first object.
        auto store = MainStore();
        GetParam().write(*store);
        EXPECT_TRUE(store->HasKey("value"));
        GetParam().expectRead(*store);
    }
    const auto later = MainStore();
    EXPECT_TRUE(QFileInfo(later->FilePath()).isFile());
    GetParam().expectRead(*later);
}

// The texts include separators and a line break, which a key=value file could misread, and the
// bytes include zeros, which would cut a C string short. The labels become test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsValueTest,
    ::testing::Values(IntCase("IntZero", 0), IntCase("IntNegative", -5), IntCase("IntMax", INT_MAX),
                      BoolCase("True", true), BoolCase("False", false), StringCase("EmptyText", ""),
                      StringCase("NonAscii", "Grüße, 世界"), StringCase("Separators", "a,b; c=d"),
                      StringCase("LooksLikeAVariant", "@Variant(x)"), StringCase("LineBreak", "one\ntwo"),
                      StringCase("Path", "/home/user/Pictures/"), BytesCase("EmptyBytes", Bytes()),
                      BytesCase("BinaryBytes", Bytes{0, 1, 255, '\n', 0}),
                      BytesCase("NonAsciiBytes", ToBytes("Ünïcödé ✓"))),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return info.param.label; });

TEST(SettingsManagerTest, AbsentKeysGiveTheDefaults)
{
    Testing::ScopedUserFolders folders;
    auto store = MainStore();
    // This key exists but holds no number: GetInt must then return the default, here 3, just as
    // for a missing key.
    store->SetString("text", "not a number");

    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_TRUE(store->GetBool("missing", true));
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetBytes("missing", Bytes{1, 2}), (Bytes{1, 2}));
    EXPECT_EQ(store->GetInt("text", 3), 3);  // a text that is no number
}

TEST(SettingsManagerTest, MainAndMailStoresAreIsolatedFilesInTheConfigurationFolder)
{
    Testing::ScopedUserFolders folders;
    auto main = MainStore();
    // Same organization but another store name: both files share a folder, and the same key must
    // not pass from one to the other.
    SettingsManager mail(QString::fromStdString(ISettingsManager::NAME_EMAIL_SETTINGS),
                         QStringLiteral("Zelbor"));

    mail.SetString(ISettingsManager::KEY_EMAIL, "user@example.org");
    main->SetString(ISettingsManager::KEY_EMAIL, "other@example.org");

    EXPECT_EQ(mail.GetString(ISettingsManager::KEY_EMAIL, ""), "user@example.org");
    EXPECT_EQ(main->GetString(ISettingsManager::KEY_EMAIL, ""), "other@example.org");
    EXPECT_FALSE(mail.HasKey("anything else"));
    EXPECT_EQ(QFileInfo(mail.FilePath()).absolutePath(),
              QDir(folders.Path("XDG_CONFIG_HOME")).filePath("Zelbor"));
    EXPECT_NE(mail.FilePath(), main->FilePath());
}

TEST(SettingsManagerTest, ARemovedKeyIsGoneAlsoForANewStore)
{
    Testing::ScopedUserFolders folders;
    auto store = MainStore();
    store->SetInt("kept", 1);
    store->SetInt("dropped", 2);
    store->RemoveKey("dropped");
    // Removing a key that was never set has to pass without an error.
    store->RemoveKey("never there");
    EXPECT_FALSE(store->HasKey("dropped"));
    EXPECT_EQ(store->GetInt("dropped", 9), 9);
    // The first store goes before the next is opened, so the removal must have outlived the object
    // that made it.
    store.reset();
    auto again = MainStore();
    EXPECT_FALSE(again->HasKey("dropped"));
    EXPECT_EQ(again->GetInt("kept", 0), 1);
}

TEST(SettingsManagerTest, EmptyKeysAreNotStored)
{
    Testing::ScopedUserFolders folders;
    auto store = MainStore();
    // A write under an empty key is dropped, so the read below returns its default 1 and not 5.
    store->SetInt("", 5);
    EXPECT_FALSE(store->HasKey(""));
    EXPECT_EQ(store->GetInt("", 1), 1);
}

// The file's text as it is on disk (a store of the same name would read the values kept in memory).
QByteArray FileText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file; a test that
    // needs a missing file must ask for its existence.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsManagerTest, HeldWritesAreReadBackAtOnceAndWrittenWhenReleasedOrWhenTheStoreGoes)
{
    Testing::ScopedUserFolders folders;
    auto store = MainStore();
    store->SetString("before", "written");
    // While writes are not held, the value is on disk as soon as the setter returns.
    EXPECT_TRUE(FileText(store->FilePath()).contains("written"));

    SettingsManager::HoldWrites();
    EXPECT_TRUE(SettingsManager::AreWritesHeld());
    store->SetString("first", "one");
    store->SetInt("second", 2);
    // Created during the hold, to show that the hold also covers stores that did not exist when it
    // began.
    auto mail = std::make_unique<SettingsManager>(
        QString::fromStdString(ISettingsManager::NAME_EMAIL_SETTINGS), QStringLiteral("Zelbor"));
    mail->SetString(ISettingsManager::KEY_EMAIL, "user@example.org");
    // Read back in the run; the files wait.
    EXPECT_EQ(store->GetString("first", ""), "one");
    EXPECT_EQ(store->GetInt("second", 0), 2);
    EXPECT_FALSE(FileText(store->FilePath()).contains("one"));
    // The mail store has not been written before, so its first file must not even be created
    // during the hold.
    EXPECT_FALSE(QFileInfo(mail->FilePath()).exists());

    // A store that goes while writes are held writes its own file.
    const QString mailPath = mail->FilePath();
    mail.reset();
    EXPECT_TRUE(FileText(mailPath).contains("user@example.org"));

    SettingsManager::ReleaseWrites();
    EXPECT_FALSE(SettingsManager::AreWritesHeld());
    const QByteArray text = FileText(store->FilePath());
    // The file holds plain key=value lines, so the integer can be looked for as text.
    EXPECT_TRUE(text.contains("one") && text.contains("second=2")) << text.toStdString();

    // Released: written through again.
    store->SetString("after", "through");
    EXPECT_TRUE(FileText(store->FilePath()).contains("through"));
}

// Turns of the event loop while writes are held leave the file alone: the store writes it itself, when
// the writes are released.
TEST(SettingsManagerTest, HeldWritesWaitThroughTurnsOfTheEventLoop)
{
    Testing::ScopedUserFolders folders;
    // QCoreApplication keeps references to argc and argv, so these variables must outlive it and
    // are declared before it.
    int argc = 1;
    char name[] = "SettingsManagerTest";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    auto store = MainStore();
    store->SetString("before", "written");

    SettingsManager::HoldWrites();
    store->SetString("held", "waiting");
    // Gives a write queued in the event loop its chance to run; the held value must still be
    // missing from the file afterwards.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(FileText(store->FilePath()).contains("waiting"));

    SettingsManager::ReleaseWrites();
    // No turn of the event loop lies between the release and this check, so ReleaseWrites itself
    // has to write the file.
    EXPECT_TRUE(FileText(store->FilePath()).contains("waiting"));
}

class UnsafeStoreNameTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(UnsafeStoreNameTest, IsRefusedAsStoreAndAsOrganization)
{
    const QString name = QString::fromUtf8(GetParam());
    // The name is tried in one position at a time beside a valid one, so each of the two checks
    // has to refuse it alone.
    EXPECT_THROW(SettingsManager(name, QStringLiteral("Zelbor")), std::invalid_argument);
    EXPECT_THROW(SettingsManager(QStringLiteral("Glimmora"), name), std::invalid_argument);
}

// The names are empty, climb out of the folder, hold a separator of either kind, begin with a dot
// or contain a control character.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeStoreNameTest,
                         ::testing::Values("", "../escape", "a/b", ".hidden", "back\\slash", "tab\tname"));

}  // namespace
}  // namespace App
}  // namespace Zelbor

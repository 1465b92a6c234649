// Resource descriptions, the configuration parser and the CRC checks of the resource validator.
#include "DownloadTestSupport.h"

#include "DownloadingUtil/ResourceChecks.h"
#include "DownloadingUtil/Validator.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>
#include <TirvaneUtil/DownloadingUtil/IValidationRequester.h>
#include <TirvaneUtil/DownloadingUtil/ResourceParser.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Exceptions/JsonException.h>

#include <Testing/LogCapture.h>

#include <boost/exception/get_error_info.hpp>

#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::Config;
using Testing::Crc;
using Testing::MediaScope;
using Testing::WriteFile;

// The local form cuts the extension at its first dot, so "dat.zip" gives "libraries/X.dat", while
// the other form keeps "libraries/X.dat.zip". An empty extension still leaves the dot after the
// name, as in "libraries/X.".
TEST(DownloadableItemTest, ToStringKeepsTheWholeExtensionOrItsFirstPart)
{
    struct Case
    {
        DownloadableItem item;
        bool local;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{"X", "dat.zip", "libraries"}, true, "libraries/X.dat"},
        {{"X", "dat.zip", "libraries"}, false, "libraries/X.dat.zip"},
        {{"list", "json", "configs"}, true, "configs/list.json"},
        {{"X", "", "libraries"}, true, "libraries/X."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item.ToString(c.local), c.expected) << c.expected.toStdString();
}

// Runs the parser on a real file: each test writes its text into a temporary folder, and
// BaseConfig reads it and passes it on to the ResourceParser.
class ResourceParserTest : public ::testing::Test
{
protected:
    // Appends to names and only ever sets called to true, so a test that parses twice has to reset
    // both in between. An exception from the parser passes through to the test.
    bool Parse(const QByteArray& text, std::vector<std::string>& names, bool& called)
    {
        const QString path = m_folder.filePath(QStringLiteral("config.json"));
        EXPECT_TRUE(WriteFile(path, text));
        ResourceParser parser([&](const SP<const RudidUtil::ISerializerCollection>& items) {
            // Set before the loop, so that a callback with an empty collection still counts as a
            // call.
            called = true;
            for (std::size_t index = 0; index < items->Count(); ++index)
                names.push_back(items->At(index)->ReadString("name", std::string()));
        });
        return RudidUtil::Config::BaseConfig().Parse(parser, std::string(), path.toStdString(), true);
    }

    QTemporaryDir m_folder;
};

TEST_F(ResourceParserTest, HandsTheItemsOverAndEmptyItemsAsAnEmptyCollection)
{
    std::vector<std::string> names;
    bool called = false;
    EXPECT_TRUE(Parse(Config({{"a", "00000001"}, {"b", ""}}), names, called));
    EXPECT_TRUE(called);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

    // Without this reset the names and the flag of the first parse would still be there, and the
    // checks on the empty collection would say nothing about the second one.
    names.clear();
    called = false;
    EXPECT_TRUE(Parse(Config({}), names, called));
    EXPECT_TRUE(called);
    EXPECT_TRUE(names.empty());
}

// The JSON is well formed but has "list" where the parser needs "items", so the failure comes from
// the missing node and not from broken text.
TEST_F(ResourceParserTest, WithoutItemsThrowsAndDoesNotCallBack)
{
    std::vector<std::string> names;
    bool called = false;
    // Caught by hand because the message travels as error info attached to the exception, which a
    // plain check for the exception type would not look at.
    try {
        Parse("{\"config\": {\"schemaVersion\": 0, \"list\": []}}", names, called);
        FAIL() << "no exception";
    } catch (const Core::JsonException& error) {
        const std::string* text = boost::get_error_info<Core::JsonException::TagParseError>(error);
        // get_error_info returns a null pointer when the exception carries no such tag, so this
        // has to hold before the text is dereferenced.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "Not all required nodes are found in config");
    }
    EXPECT_FALSE(called);
}

// The configurations a downloaded list names become file names: only plain names are taken, and a list
// that is no configuration with items names none.
TEST_F(ResourceParserTest, ListedConfigurationsAreThePlainNamesOfTheList)
{
    struct Case
    {
        const char* what;
        QByteArray text;
        std::vector<QString> expected;
    };
    // Entries are dropped one by one, not the list as a whole: "kept" survives next to "../up" or
    // 7. A numeric name is read as text, so 5 becomes "5". Order follows the file, hence "b"
    // before "a". The items may also stand at the top level without "config" around them. Missing
    // items or broken JSON give an empty list here, where the parser alone throws for missing
    // items.
    const std::vector<Case> cases = {
        {"plain names in order", Config({{"b", "00000001"}, {"a", ""}}), {"b", "a"}},
        {"names that leave the folder",
         R"({"config": {"schemaVersion": 0, "items": [{"name": "../up"}, {"name": "a/b"}, {"name": "a\\b"},)"
         R"( {"name": "."}, {"name": ".."}, {"name": ""}, {"name": "kept"}]}})",
         {"kept"}},
        {"items that are no objects",
         R"({"items": [7, "text", {"name": "kept"}, {"name": 5}]})",
         {"kept", "5"}},
        {"no items", R"({"config": {"schemaVersion": 0}})", {}},
        {"no JSON", "{\"config\": ", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = m_folder.filePath(QStringLiteral("list.json"));
        ASSERT_TRUE(WriteFile(path, c.text));
        EXPECT_EQ(ResourceChecks::ListedConfigurations(path), c.expected);
    }
}

// A requester that records its answers.
class Requester : public IValidationRequester
{
public:
    // The defaults suit a test with a single request, which reads count and last. Tests about
    // order give several requesters one shared vector and tell them apart by id.
    explicit Requester(std::vector<std::pair<int, bool>>* answers = nullptr, int id = 0)
        : m_answers(answers), m_id(id)
    {
    }
    void Response(bool valid) override
    {
        // Counted rather than flagged, so that a second answer to the same request shows up.
        ++count;
        last = valid;
        if (m_answers)
            m_answers->emplace_back(m_id, valid);
    }
    // Zero means not answered yet; last has a meaning only once this is above zero.
    int count = 0;
    bool last = false;

private:
    // Not owned and may be null; the vector has to outlive the last answer.
    std::vector<std::pair<int, bool>>* m_answers;
    int m_id;
};

// Gives each test media folders, a configuration provider and a validator. A library file is
// judged by the entry with its base name in configs/libraries.json, so "model" there stands for
// libraries/model.dat.
class ResourceValidatorTest : public ::testing::Test
{
protected:
    ResourceValidatorTest() : m_media(QString()) {}

    // The verdict on the file, waited for.
    bool Check(const QString& path)
    {
        Requester requester;
        ValidateResource(&requester, path);
        EXPECT_TRUE(Testing::WaitFor([&] { return requester.count > 0; }));
        // The wait ends at the first answer; this catches a request that was answered more than
        // once by then.
        EXPECT_EQ(requester.count, 1);
        return requester.last;
    }

    QString Library(const QString& file) const { return MediaScope::Folder("libraries") + "/" + file; }
    // Returns void because ASSERT_TRUE can only be used in a function without a result.
    void WriteLibrariesConfig(const QByteArray& text)
    {
        ASSERT_TRUE(WriteFile(MediaScope::Folder("configs") + "/libraries.json", text));
    }

    // Declared first, so it is built before the provider and the validator and destroyed after
    // them; both live entirely within its scope.
    MediaScope m_media;
    ConfigProviderManager m_provider;
    ResourceValidatorManager m_validator;
};

TEST_F(ResourceValidatorTest, ComparesTheCrcTextExactly)
{
    // A payload whose CRC is below 0x10000000 and has letters.
    QByteArray small;
    QString smallCrc;
    // Tries "0", "1", "2" and so on until the CRC text starts with a zero and differs from its
    // lower-case form, which means it has a letter. Both are needed: the zero for the case without
    // padding, the letter for the case in lower case.
    for (int seed = 0; !smallCrc.startsWith('0') || smallCrc == smallCrc.toLower(); ++seed) {
        small = QByteArray::number(seed);
        smallCrc = Crc(small);
    }
    // Confirms that the CRC text is padded to eight digits, on which the case without zeros
    // depends.
    ASSERT_EQ(smallCrc.size(), 8);

    struct Case
    {
        QString configured;
        bool valid;
        std::string log;  // the warning expected, after the quoted path
    };
    // The same number printed without padding: a CRC of "0A1B2C3D" would become "A1B2C3D".
    const QString noZeros = QString::number(smallCrc.toUInt(nullptr, 16), 16).toUpper();
    // The comparison is on text, so the same value in lower case or without its leading zero is
    // refused. EMPTY_HASH accepts a file that exists and warns, while an entry with an empty CRC
    // refuses it.
    const std::vector<Case> cases = {
        {smallCrc, true, ""},
        {smallCrc.toLower(), false, ""},
        {noZeros, false,
         " corrupted, crc configured: " + noZeros.toStdString() + ", calculated: " + smallCrc.toStdString()},
        {"EMPTY_HASH", true, ", crc not configured, file already exists"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured.toStdString());
        // Each case rewrites the same configuration, so hashes kept from the case before have to
        // be dropped first.
        ResourceChecks::ResetHashCache();
        WriteLibrariesConfig(Config({{"model", c.configured}}));
        ASSERT_TRUE(WriteFile(Library("model.dat"), small));
        Testing::LogCapture log;
        EXPECT_EQ(Check(Library("model.dat")), c.valid);
        // An empty log means that the case makes no statement about warnings, not that none is
        // written.
        if (!c.log.empty()) {
            EXPECT_TRUE(
                log.Has(google::GLOG_WARNING, "\"" + Library("model.dat").toStdString() + "\"" + c.log));
        }
    }
}

// A configuration that lists a file twice gives the CRC of its first entry, the first time it is read and
// every time after: the check right after a download and the later ones judge the file alike.
TEST_F(ResourceValidatorTest, AFileListedTwiceHasTheCrcOfItsFirstEntryEveryTime)
{
    const QByteArray payload = "model bytes";
    struct Case
    {
        const char* what;
        std::vector<std::pair<QString, QString>> items;
        QString expected;
    };
    // In the last case the empty CRC of the first entry wins, so the file is refused although the
    // second entry matches it.
    const std::vector<Case> cases = {
        {"right, then wrong", {{"model", Crc(payload)}, {"model", "00000000"}}, Crc(payload)},
        {"wrong, then right", {{"model", "00000000"}, {"model", Crc(payload)}}, "00000000"},
        {"without a CRC, then with one", {{"model", ""}, {"model", Crc(payload)}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceChecks::ResetHashCache();
        WriteLibrariesConfig(Config(c.items));
        ASSERT_TRUE(WriteFile(Library("model.dat"), payload));
        // Asked twice on purpose: the first call follows a cache reset and has to read the
        // configuration, the second can use what was kept. Both have to pick the first entry.
        EXPECT_EQ(ResourceChecks::GetResourceHash(Library("model.dat")), c.expected);
        EXPECT_EQ(ResourceChecks::GetResourceHash(Library("model.dat")), c.expected);
        const bool valid = c.expected == Crc(payload);
        EXPECT_EQ(Check(Library("model.dat")), valid);
        EXPECT_EQ(Check(Library("model.dat")), valid);
    }
}

TEST_F(ResourceValidatorTest, WithoutReadableConfigurationAFileIsAcceptedAndAMissingFileIsNot)
{
    ASSERT_TRUE(WriteFile(Library("model.dat"), "bytes"));
    Testing::LogCapture log;
    // No libraries.json has been written yet, so there is nothing to compare with, and the file's
    // existence decides.
    EXPECT_TRUE(Check(Library("model.dat")));
    EXPECT_TRUE(log.Has(google::GLOG_WARNING, "\"" + Library("model.dat").toStdString() +
                                                  "\", crc not configured, file already exists"));

    // Listed by nobody in a readable configuration: damaged.
    WriteLibrariesConfig(Config({{"other", Crc("x")}}));
    // The cache is not reset after the check above, so this also shows that an absent
    // configuration is not remembered: once written, it is used, and the same file is now refused.
    EXPECT_FALSE(Check(Library("model.dat")));
    EXPECT_FALSE(Check(Library("missing.dat")));
}

TEST_F(ResourceValidatorTest, QueuedRequestsAreCheckedNewestFirstAndSharedByTheirRequesters)
{
    Validator* validator = Validator::Current();
    ASSERT_NE(validator, nullptr);
    // Guards checked and release, which the hook uses on the checking thread while the test uses
    // them on its own.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<QString> checked;
    // Holds the first check until release is set, so that the requests made meanwhile pile up in
    // the queue. Waiting gives up the mutex, which lets the test look at checked.
    validator->SetCheckHook([&](const QString& path) {
        std::unique_lock<std::mutex> lock(mutex);
        checked.push_back(QFileInfo(path).fileName());
        if (checked.size() == 1)
            released.wait(lock, [&] { return release; });
    });

    std::vector<std::pair<int, bool>> answers;
    Requester busy(&answers, 0), a(&answers, 1), b(&answers, 2), c(&answers, 3), c2(&answers, 4),
        gone(&answers, 5);
    ValidateResource(&busy, Library("busy.dat"));
    // The busy check has to be running before anything else is asked for. Still queued, it would
    // be the oldest request and be checked last.
    ASSERT_TRUE(Testing::WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return checked.size() == 1;
    }));
    ValidateResource(&a, Library("a.dat"));
    ValidateResource(&b, Library("b.dat"));
    ValidateResource(&c, Library("c.dat"));
    ValidateResource(&gone, Library("c.dat"));
    ValidateResource(&c2, Library("c.dat"));
    // Withdrawn while c.dat is still queued: the check has to go on for c and c2, and gone gets no
    // answer.
    UnRegisterValidateResource(&gone, Library("c.dat"));
    {
        // Set under the mutex, so that the change cannot fall between the hook's test of release
        // and its going to sleep, where the notification would be missed.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    // Six requests less the withdrawn one: busy, a, b, c and c2.
    ASSERT_TRUE(Testing::WaitFor([&] { return answers.size() == 5; }));
    // The hook refers to locals of this test, so it has to be taken out before they go out of
    // scope.
    validator->SetCheckHook({});

    // The first entry was already running; the others come newest first. The three requests for
    // c.dat led to one check.
    EXPECT_EQ(checked, (std::vector<QString>{"busy.dat", "c.dat", "b.dat", "a.dat"}));
    EXPECT_EQ(gone.count, 0);
    // c and c2 are answered by one check, in the order they asked.
    const auto c1At = std::find(answers.begin(), answers.end(), std::make_pair(3, false));
    // The verdicts are false because none of these files was written; only the order of the
    // answers matters here.
    const auto c2At = std::find(answers.begin(), answers.end(), std::make_pair(4, false));
    ASSERT_NE(c1At, answers.end());
    ASSERT_NE(c2At, answers.end());
    EXPECT_LT(c1At, c2At);
}

// A file asked for once its check has looked at it (written meanwhile, as an install does) is looked at
// again for that requester, not answered with the verdict on the file as it was.
TEST_F(ResourceValidatorTest, ARequestMadeAfterTheFileWasLookedAtGetsACheckOfItsOwn)
{
    Validator* validator = Validator::Current();
    ASSERT_NE(validator, nullptr);
    std::mutex mutex;
    std::condition_variable reached;
    std::vector<QString> checked;
    // Unlike the hook of the queue test this one does not hold the check up; it notes the file and
    // wakes whoever waits for it.
    validator->SetCheckHook([&](const QString& path) {
        std::lock_guard<std::mutex> lock(mutex);
        checked.push_back(QFileInfo(path).fileName());
        reached.notify_all();
    });
    // Waits, without processing events (so that no verdict is delivered), for the check of the file to begin.
    const auto begun = [&](const QString& file) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested before sleeping, so a check that began earlier is found at once.
        // After 30 seconds without it the result is false and the test stops at its ASSERT.
        return reached.wait_for(lock, std::chrono::seconds(30), [&] {
            return std::find(checked.begin(), checked.end(), file) != checked.end();
        });
    };

    Requester early, late, marker;
    // The file does not exist yet, so this check has to end in false.
    ValidateResource(&early, Library("late.dat"));
    ASSERT_TRUE(begun("late.dat"));
    // Checked one at a time: once the marker's check begins, the missing file's has ended.
    ValidateResource(&marker, Library("marker.dat"));
    ASSERT_TRUE(begun("marker.dat"));
    ASSERT_TRUE(WriteFile(Library("late.dat"), "x"));
    // The first check is over but its verdict has not been delivered, as no events were processed.
    // The new request must not join it, or it would be told the file is missing.
    ValidateResource(&late, Library("late.dat"));
    // Processes events, so that the verdicts held back until now arrive.
    ASSERT_TRUE(Testing::WaitFor([&] { return early.count > 0 && late.count > 0 && marker.count > 0; }));
    validator->SetCheckHook({});

    EXPECT_EQ(early.count, 1);
    EXPECT_FALSE(early.last) << "missing when it asked";
    EXPECT_EQ(late.count, 1);
    EXPECT_TRUE(late.last) << "written before it asked";
}

TEST_F(ResourceValidatorTest, AThrowingCheckAnswersNotValidAndTheThreadGoesOn)
{
    Validator* validator = Validator::Current();
    ASSERT_NE(validator, nullptr);
    // Throws from within the check for one file only and lets the other pass.
    validator->SetCheckHook([](const QString& path) {
        if (path.endsWith("broken.dat"))
            throw std::runtime_error("unreadable");
    });
    // Both files exist and no configuration is written, which by itself gets a file accepted. The
    // refusal of broken.dat can therefore only come from the exception.
    ASSERT_TRUE(WriteFile(Library("broken.dat"), "x"));
    ASSERT_TRUE(WriteFile(Library("fine.dat"), "x"));
    EXPECT_FALSE(Check(Library("broken.dat")));
    // An answer at all shows that the exception did not end the checking thread.
    EXPECT_TRUE(Check(Library("fine.dat")));
    validator->SetCheckHook({});
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

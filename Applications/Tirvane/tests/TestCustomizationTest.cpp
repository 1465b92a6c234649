/*
 * Checks which facts a testing ini file may change when a QA CustomizationManager is laid over a
 * product one: the product version and the links, while the other facts compared here stay those
 * of the product. The fixture first builds the product manager from its own ini file; each test
 * then constructs the manager under test from a second file's path and that base. Expected values
 * come mostly from the base, with a few literals to pin them down.
 */
#include "CustomizationFiles.h"

#include <Tirvane/QA/CustomizationManager.h>

#include <AppFrame/Customization/ConfigFile.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <BaseRuntime/Util/Version.h>
#include <Testing/LogCapture.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace Zelbor {
namespace QA {
namespace {

// Keys above the section header are looked up by their bare name, those below it as "Links/" plus
// the key. The tests repeat some of these values as literals, among them 2.4.0, Glimmora and both
// links, so a change here must be made there too.
const char* const PRODUCT_FACTS = R"(GetOrganizationId=zelbor
GetOrganizationName=Zelbor
GetPartnerName=Partner
GetBuildName=nightly
GetProductVersion=2.4.0
GetProductId=glimmora-test
GetProductName=Glimmora
GetApplicationBaseTitle=Glimmora Studio
GetModuleName=glimmora
GetSupportEmailAddress=support@example.org
GetStoreType=1
IsStatisticsDisabled=true
GetSOPluginsList=Crop,Resize
GetSOEnableStaticstic=yes
[Links]
DOWNLOAD_MEDIA_CONTENT_URL=https://media.example.org/%1/%2.%3
HOMEPAGE=https://glimmora.example.org/
)";

class TestCustomization : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // to use a null base.
        ASSERT_TRUE(m_folder.isValid());
        base = std::make_shared<App::CustomizationManager>(
            ioPath(Testing::WriteCustomizationFile(m_folder, QStringLiteral("product.ini"), PRODUCT_FACTS)));
    }

    // The file name is fixed, so a second call within one test names the same file again.
    std::string TestFile(const std::string& text)
    {
        return Testing::WriteCustomizationFile(m_folder, QStringLiteral("testing.ini"), text);
    }

    // filePath only joins names and creates nothing. As no test makes the "absent" folder, opening
    // this path fails.
    std::string MissingFile() const
    {
        return m_folder.filePath(QStringLiteral("absent/testing.ini")).toStdString();
    }

    std::shared_ptr<App::ICustomizationManager> base;

private:
    QTemporaryDir m_folder;
};

TEST_F(TestCustomization, OnlyTheVersionComesFromTheTestingFile)
{
    // The product name is a decoy: the manager must take 6.5.1 from this file and still answer
    // Glimmora.
    CustomizationManager manager(ioPath(TestFile("GetProductVersion=6.5.1\nGetProductName=Other\n")), base);
    EXPECT_EQ(manager.GetProductVersion(), Core::Util::VersionFromString("6.5.1", "."));

    using Fact = std::function<std::string(const App::ICustomizationManager&)>;
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    // Each getter is wrapped to return text, so one loop can compare them all. The full version
    // and the versioned name are in the list too: the replaced version must not leak into either
    // of them.
    const std::vector<std::pair<const char*, Fact>> facts = {
        {"organization id", [](const App::ICustomizationManager& m) { return m.GetOrganizationId(); }},
        {"organization name", [](const App::ICustomizationManager& m) { return m.GetOrganizationName(); }},
        {"partner", [](const App::ICustomizationManager& m) { return m.GetPartnerName(); }},
        {"build", [](const App::ICustomizationManager& m) { return m.GetBuildName(); }},
        {"full version", [](const App::ICustomizationManager& m) { return m.GetProductFullVersion(); }},
        {"product id", [](const App::ICustomizationManager& m) { return m.GetProductId(); }},
        {"product name", [](const App::ICustomizationManager& m) { return m.GetProductName(); }},
        {"name versioned", [](const App::ICustomizationManager& m) { return m.GetProductNameVersioned(); }},
        {"name with organization",
         [](const App::ICustomizationManager& m) { return m.GetProductNameWithOrganization(); }},
        {"application title", [](const App::ICustomizationManager& m) { return m.GetApplicationTitle(); }},
        {"settings id", [](const App::ICustomizationManager& m) { return m.GetApplicationSettingsId(); }},
        {"module", [](const App::ICustomizationManager& m) { return m.GetModuleName(); }},
        {"support address", [](const App::ICustomizationManager& m) { return m.GetSupportEmailAddress(); }},
        {"store type", [](const App::ICustomizationManager& m) { return std::to_string(m.GetStoreType()); }},
        {"statistics disabled",
         [flag](const App::ICustomizationManager& m) { return flag(m.IsStatisticsDisabled()); }},
        {"statistics enabled",
         [flag](const App::ICustomizationManager& m) { return flag(m.GetSOEnableStaticstic()); }},
        {"plug-ins",
         [](const App::ICustomizationManager& m) {
             std::string joined;
             for (const std::string& name : m.GetSOPluginsList())
                 joined += name + ";";
             return joined;
         }},
    };
    for (const auto& fact : facts) {
        // EXPECT lets the loop go on after a mismatch, and the label tells which fact differed.
        EXPECT_EQ(fact.second(manager), fact.second(*base)) << fact.first;
    }
    EXPECT_EQ(manager.GetProductName(), "Glimmora");
    // The testing file has no links here, so the manager must hand out the base's reader itself.
    EXPECT_EQ(manager.GetReader(), base->GetReader());
}

TEST_F(TestCustomization, WithoutTheKeyOrTheFileTheProductVersionHolds)
{
    {
        // The capture starts before the manager is made, so that messages logged by its
        // constructor are caught too. A missing key is an ordinary case and must log no error.
        Testing::LogCapture log;
        CustomizationManager manager(ioPath(TestFile("GetProductName=Other\n")), base);
        EXPECT_EQ(manager.GetProductVersion(), base->GetProductVersion());
        EXPECT_TRUE(log.Lines(google::GLOG_ERROR).empty());
    }
    {
        Testing::LogCapture log;
        const std::string missing = MissingFile();
        CustomizationManager manager(ioPath(missing), base);
        // Checked before any getter is called, so the error must come from construction. Comparing
        // whole vectors also demands that it is logged exactly once.
        EXPECT_EQ(log.Lines(google::GLOG_ERROR),
                  std::vector<std::string>{"Cannot open testing customization config file: " + missing});
        EXPECT_EQ(manager.GetProductVersion(), base->GetProductVersion());
        // The literal shows that the fallback really is the product's 2.4.0, which comparing two
        // managers alone would not.
        EXPECT_EQ(manager.GetProductVersion(), Core::Util::VersionFromString("2.4.0", "."));
    }
}

// A test run points the media address at a server of its own; the edition's other links stay.
TEST_F(TestCustomization, TheTestingFilesLinksReplaceTheEditionsOfTheSameKey)
{
    // The three entries cover three cases: a key outside the links, which is ignored, a link the
    // product also has, which is replaced, and a new link, which is added.
    CustomizationManager manager(
        ioPath(
            TestFile("GetProductName=Other\n[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:9/%1/%2.%3\n"
                     "EXTRA_URL=http://127.0.0.1:9/extra\n")),
        base);
    const auto reader = manager.GetReader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetValue("Links/DOWNLOAD_MEDIA_CONTENT_URL"), "http://127.0.0.1:9/%1/%2.%3");
    EXPECT_EQ(reader->GetValue("Links/EXTRA_URL"), "http://127.0.0.1:9/extra");
    EXPECT_EQ(reader->GetValue("Links/HOMEPAGE"), "https://glimmora.example.org/");
    // Only links come from the testing file; the edition's own reader is left as it was.
    EXPECT_EQ(reader->GetValue("GetProductName"), "Glimmora");
    EXPECT_EQ(manager.GetProductName(), "Glimmora");
    // Reading the base again after the merge shows that the links were not written into its
    // reader.
    EXPECT_EQ(base->GetReader()->GetValue("Links/DOWNLOAD_MEDIA_CONTENT_URL"),
              "https://media.example.org/%1/%2.%3");
}

}  // namespace
}  // namespace QA
}  // namespace Zelbor

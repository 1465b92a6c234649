/*
 * Sets up the test process and builds application objects whose media fetches stay on the machine.
 * A global environment prepares the Qt platform and user folders before the first test; after
 * that, TestApplication gets its arguments through TestArguments::Offline, which puts the
 * process-wide OfflineMedia option in front.
 */
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <Testing/ScopedUserFolders.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <algorithm>

namespace Zelbor {
namespace Testing {

namespace {

class TirvaneTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Qt reads this variable when the application object is created, so it is set beforehand;
        // a platform chosen by the caller is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_folders = std::make_unique<ScopedUserFolders>();
    }

    void TearDown() override { m_folders.reset(); }

private:
    std::unique_ptr<ScopedUserFolders> m_folders;
};

// The initializer registers the environment before main runs. Googletest owns the object, so it
// must not be deleted here.
const ::testing::Environment* const g_tirvaneEnvironment =
    ::testing::AddGlobalTestEnvironment(new TirvaneTestEnvironment());

}  // namespace

TestArguments::TestArguments(std::vector<std::string> arguments)
{
    m_strings.push_back("glimmora");
    for (std::string& argument : arguments)
        m_strings.push_back(std::move(argument));
    // Pointers are taken only once m_strings is complete, because a growing vector moves its
    // strings. With one argument, argc is 2 and argv holds three entries, the last null.
    for (std::string& text : m_strings)
        m_argv.push_back(&text[0]);
    m_argv.push_back(nullptr);
    m_argc = static_cast<int>(m_strings.size());
}

std::vector<std::string> TestArguments::Offline(std::vector<std::string> arguments)
{
    static const std::string option = "--test-customization-config";
    const bool ownCustomization = std::any_of(
        arguments.begin(), arguments.end(),
        [](const std::string& argument) { return argument.compare(0, option.size(), option) == 0; });
    if (!ownCustomization)
        arguments.insert(arguments.begin(), OfflineMedia::OfProcess().Option());
    return arguments;
}

OfflineMedia::OfflineMedia()
{
    // Port 0 lets the system pick a free port. It must be read before close, after which
    // serverPort gives 0.
    QTcpServer closed;
    EXPECT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const QString path = m_folder.filePath(QStringLiteral("testing.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The port has to go in first: the second text brings its own %1 to %3, which a later arg call
    // would replace.
    file.write(QStringLiteral("[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:%1/%2\n")
                   .arg(port)
                   .arg(QStringLiteral("%1/%2.%3"))
                   .toUtf8());
    m_path = path.toStdString();
}

std::string OfflineMedia::Option() const
{
    return "--test-customization-config=" + m_path;
}

const OfflineMedia& OfflineMedia::OfProcess()
{
    static const OfflineMedia media;
    return media;
}

TestApplication::TestApplication(std::vector<std::string> arguments, Media media)
    : arguments(media == Media::Offline ? TestArguments::Offline(std::move(arguments)) : std::move(arguments))
{
    // The parameter of the same name may have been moved from, so this-> is needed to reach the
    // member.
    application = std::make_unique<Tirvane::Application>(this->arguments.argc(), this->arguments.argv());
}

TestApplication::~TestApplication() = default;

ToolStandIns::ToolStandIns()
{
    Core::PluginLoader::Instance().SetPluginFolder(
        (Core::GetLibraryPath(Core::SysPathLibraries) / "TirvaneUIFixtures").utf8string());
}

// This clears the folder instead of restoring an earlier one, so two such objects must not
// overlap.
ToolStandIns::~ToolStandIns()
{
    Core::PluginLoader::Instance().SetPluginFolder({});
}

}  // namespace Testing
}  // namespace Zelbor

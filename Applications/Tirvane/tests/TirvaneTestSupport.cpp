#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace Zelbor {
namespace Testing {

namespace {

class TirvaneTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_folders = std::make_unique<QTemporaryDir>();
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            m_previous[name] = qgetenv(name);
            const QString folder = m_folders->filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
    }

    void TearDown() override
    {
        for (const auto& entry : m_previous)
            qputenv(entry.first, entry.second);
        m_folders.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_folders;
    std::map<const char*, QByteArray> m_previous;
};

const ::testing::Environment* const g_tirvaneEnvironment =
    ::testing::AddGlobalTestEnvironment(new TirvaneTestEnvironment());

}  // namespace

TestArguments::TestArguments(std::vector<std::string> arguments)
{
    m_strings.push_back("glimmora");
    for (std::string& argument : arguments)
        m_strings.push_back(std::move(argument));
    for (std::string& text : m_strings)
        m_argv.push_back(&text[0]);
    m_argv.push_back(nullptr);
    m_argc = static_cast<int>(m_strings.size());
}

TestApplication::TestApplication(std::vector<std::string> arguments) : arguments(std::move(arguments))
{
    application = std::make_unique<Tirvane::Application>(this->arguments.argc(), this->arguments.argv());
}

TestApplication::~TestApplication() = default;

}  // namespace Testing
}  // namespace Zelbor

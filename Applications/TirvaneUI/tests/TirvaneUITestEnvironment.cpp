// Every test of the library runs with one application object of the application frame, offscreen, whose
// preferences, data and cache folders lie in a fresh temporary folder.
#include "TirvaneUITestEnvironment.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>

namespace Zelbor {
namespace Testing {

namespace {

class TirvaneUITestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_folders = std::make_unique<QTemporaryDir>();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            m_previous[name] = qgetenv(name);
            const QString folder = m_folders->filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, folder.toUtf8());
        }
        static int argc = 1;
        static char name[] = "TirvaneUITests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<App::Application>(argc, argv);
        m_application->setOrganizationName(QStringLiteral("Zelbor"));
        m_application->SetSettingsManager(std::make_shared<App::SettingsManager>(
            QStringLiteral("TirvaneUITests"), QStringLiteral("Zelbor")));
    }

    void TearDown() override
    {
        m_application.reset();
        for (const auto& entry : m_previous)
            qputenv(entry.first, entry.second);
        m_folders.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_folders;
    std::map<const char*, QByteArray> m_previous;
    std::unique_ptr<App::Application> m_application;
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TirvaneUITestEnvironment);

}  // namespace

void StartRuntime()
{
    static std::once_flag started;
    std::call_once(started, [] {
        Core::CoreManager& manager = Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Core::CoreManager::Config config;
        config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] = {"RuntimeFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    });
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace Testing
}  // namespace Zelbor

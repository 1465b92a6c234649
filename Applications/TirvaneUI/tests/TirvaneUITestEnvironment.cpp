// Every test of the library runs with one application object of the application frame, offscreen, whose
// preferences, data and cache folders lie in a fresh temporary folder.
#include "TirvaneUITestEnvironment.h"

#include <Testing/ApplicationTestEnvironment.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace Zelbor {
namespace Testing {

namespace {

// GoogleTest takes ownership of the environment and sets it up when the tests are run.
// Initialising this constant is what makes the registration happen before main; the pointer itself
// is not needed afterwards.
const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationTestEnvironment("TirvaneUITests"));

}  // namespace

void StartRuntime()
{
    // The image effects too: the demo enhances its photo.
    StartProcessingRuntimeWithImageEffects();
}

namespace {

App::Application& EnvironmentApplication()
{
    // The result of the cast is dereferenced directly, so this may be called only while the
    // environment's application object exists.
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

}  // namespace

bool UseDocumentSettings(const QString& folder)
{
    // filePath only joins the names and creates no folder. The setting is changed before the
    // edition file is opened, so ResetDocumentSettings is needed even after a false return.
    EnvironmentApplication().GetSettingsManager()->SetString(RudidUtil::Settings::TEMP_DIR_PATH,
                                                             QDir(folder).filePath("temp").toStdString());
    const QString edition = QDir(folder).filePath(QStringLiteral("edition.ini"));
    QFile file(edition);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(
        "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
        "GetApplicationBaseTitle=Glimmora\nGetApplicationName=Glimmora\nGetStoreType=0\n");
    // Closing writes out what is still buffered, so the manager created next reads a complete
    // file.
    file.close();
    EnvironmentApplication().SetCustomizationManager(
        std::make_shared<App::CustomizationManager>(ioPath(edition.toStdString())), false);
    return true;
}

// Takes back the preference and the manager; the edition file stays in the folder it was written
// to, whose removal is up to the caller.
void ResetDocumentSettings()
{
    EnvironmentApplication().GetSettingsManager()->SetString(RudidUtil::Settings::TEMP_DIR_PATH,
                                                             std::string());
    EnvironmentApplication().SetCustomizationManager(nullptr, false);
}

void UseFixtureTools()
{
    Core::PluginLoader& loader = Core::PluginLoader::Instance();
    // The folder is looked up relative to the library path, not the working directory, so the
    // tests may be started from anywhere.
    loader.SetPluginFolder((Core::GetLibraryPath(Core::SysPathLibraries) / "TirvaneUIFixtures").utf8string());
    loader.SetDisabled({});
}

void ResetFixtureTools()
{
    Core::PluginLoader& loader = Core::PluginLoader::Instance();
    loader.SetPluginFolder({});
    loader.SetDisabled({});
    loader.ClearRecords();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return WaitForCondition(condition, timeoutMs);
}

}  // namespace Testing
}  // namespace Zelbor

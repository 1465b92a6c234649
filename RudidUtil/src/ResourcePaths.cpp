/*
 * Builds the resource paths as a chain: the id overload finds its folder and calls the name
 * overload, which calls GetResourcePath, which asks the running application for its version. Since
 * both overloads end there, a call that returns a path has also tried to create the version
 * folder. Nothing is cached, so a changed customization shows in the next call.
 */
#include <PathHelper/ResourcePaths.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <array>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace RudidUtil {

namespace {

const std::string RESOURCES = "resources";

// The folder of each kind of downloadable resource, in the order of the ids.
const std::array<std::pair<DownloadableResourcesPathId, const char*>, 4> RESOURCE_FOLDERS = {{
    {AdButton, "ad_button"},
    {Backgrounds, "backgrounds"},
    {Configs, "configs"},
    {Libraries, "libraries"},
}};

// qobject_cast gives null for a null pointer and for an application of another class, so both end
// in the first exception.
int RunningProductVersion()
{
    const auto* application = qobject_cast<const App::Application*>(QCoreApplication::instance());
    if (!application)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("No application object runs")));
    const auto customization = application->GetCustomizationManager();
    if (!customization)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("The application has no customization manager")));
    return customization->GetProductVersion().Major();
}

}  // namespace

ioPath GetResourcePath(const std::string& name)
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString folder = QStringLiteral("%1/%2").arg(location).arg(RunningProductVersion());
    // The version is read before this step, so a call that throws leaves the disk untouched. The
    // name is joined afterwards, so "a/b" does not create "a".
    QDir().mkpath(folder);
    ioPath path;
    path.innerFrom(folder + QLatin1Char('/') + QString::fromStdString(name));
    return path;
}

std::string GetDownloadableResourcesPath(const std::string& name)
{
    std::string path = GetResourcePath(RESOURCES).utf8string();
    if (!name.empty())
        path += "/" + name;
    return path;
}

std::string GetDownloadableResourcesPath(DownloadableResourcesPathId id)
{
    for (const auto& entry : RESOURCE_FOLDERS) {
        // Matching the id instead of indexing with it lets 4 or -1 run through the loop to the
        // throw, before a folder can be created.
        if (entry.first == id)
            return GetDownloadableResourcesPath(std::string()) + "/" + entry.second;
    }
    BOOST_THROW_EXCEPTION(
        AddStack(std::invalid_argument("Unknown downloadable resource folder " + std::to_string(id))));
}

}  // namespace RudidUtil
}  // namespace Zelbor

#include <Tirvane/App/ConfigurableApplicationMedia.h>

#include <Tirvane/Engine/Application/ToolLibraries.h>
#include <Tirvane/Utils/CodecDump.h>

#include <MediaRuntime/Runtime/CoreManager.h>
#include <Reporting/Tracking/ApplicationTrackerFactory.h>
#include <Reporting/Tracking/CoreTracker.h>

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <glog/logging.h>

namespace Zelbor {
namespace App {

ConfigurableApplicationMedia::ConfigurableApplicationMedia(int& argc, char** argv, CoreInit init)
    : ConfigurableApplication(argc, argv)
{
    if (init == CoreInit::Immediate)
        InitializeCore();
}

ConfigurableApplicationMedia::~ConfigurableApplicationMedia()
{
    Core::CoreManager::Instance().Uninitialize();
}

void ConfigurableApplicationMedia::InitializeCore()
{
    StartCore();
    Core::CoreManager::Instance().WaitUntilInitialized();
}

void ConfigurableApplicationMedia::StartCore()
{
    SP<Tracking::CoreTracker> tracker(
        new Tracking::CoreTracker(Tracking::ApplicationTrackerFactory::GetApplicationTracker()));
    Core::CoreManager& manager = Core::CoreManager::Instance();
    // The first picture needs only the runtime's own readers, geometry and colour conversion, which load
    // first (mapping nothing the editing core has not mapped) and answer their lookups at once. The other
    // plug-ins load once the window has shown (LoadLaterPlugins), or before, on the runtime's thread,
    // when one of their effects is first looked up. Only those the build makes are asked for.
    Core::CoreManager::Config config;
    config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_NAMES] =
        Tirvane::BuiltDefaultEffectPlugins();
    config[Core::CoreManager::CONFIG_PLUGINS][Core::CoreManager::CONFIG_PLUGIN_FIRST] = {
        Proc::EffectRegistry::RUNTIME_PLUGIN};
    manager.Initialize(nullptr, config, tracker);
}

void ConfigurableApplicationMedia::OnStart()
{
    const QCommandLineOption dump(QStringLiteral("test-dump-codec-impls"),
                                  QStringLiteral("Write codec implementations to specified file"),
                                  QStringLiteral("file to write"));
    QCommandLineParser parser;
    parser.addOption(dump);
    parser.parse(arguments());
    if (parser.isSet(dump)) {
        const QString file = parser.value(dump);
        if (file.isEmpty()) {
            LOG(ERROR) << "You need to specify file to dump codec info";
        } else {
            // A dump that could not be written ends the run with a failure status.
            const bool written = Utils::DumpCodecImplsInfo(file.toUtf8().toStdString());
            TryToQuit(written ? 0 : 1);
        }
    }
    ConfigurableApplication::OnStart();
}

}  // namespace App
}  // namespace Zelbor

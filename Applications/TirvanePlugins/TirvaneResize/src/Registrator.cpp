// The entry the plug-in factory looks up when it opens the resize tool's library.
#include <TirvaneResize/RudidPlugin.h>

#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>
#include <TirvanePluginsInt/PluginNames.h>

extern "C" __attribute__((visibility("default"))) void Registrator(
    Zelbor::Tirvane::IPluginFactoryRegistrator* registrator)
{
    registrator->RegisterRudidPlugin(Zelbor::Tirvane::PluginNames::RESIZE,
                                     &Zelbor::Tirvane::TirvaneResize::RudidPlugin::Create);
}

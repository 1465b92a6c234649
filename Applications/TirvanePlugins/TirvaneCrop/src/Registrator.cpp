// The entry the plug-in factory looks up when it opens the crop tool's library.
#include <TirvaneCrop/RudidPlugin.h>

#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>
#include <TirvanePluginsInt/PluginNames.h>

extern "C" __attribute__((visibility("default"))) void Registrator(
    Zelbor::Tirvane::IPluginFactoryRegistrator* registrator)
{
    registrator->RegisterRudidPlugin(Zelbor::Tirvane::PluginNames::CROP,
                                     &Zelbor::Tirvane::TirvaneCrop::RudidPlugin::Create);
}

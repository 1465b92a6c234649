// The entry the plug-in factory looks up when it opens the object removal tool's library.
#include <TirvaneObjectRemove/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::OBJECT_ERASE,
                         &Zelbor::Tirvane::TirvaneObjectRemove::RudidPlugin::Create)

// The entry the plug-in factory looks up when it opens the background-removal tool's library.
#include <TirvaneBackgroundRemove/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::BACKGROUND_REMOVE,
                         &Zelbor::Tirvane::TirvaneBackgroundRemove::RudidPlugin::Create)

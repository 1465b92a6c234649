// The entry the plug-in factory looks up when it opens the restoration tool's library.
#include <TirvaneAutoRestorer/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::AUTO_RESTORER,
                         &Zelbor::Tirvane::TirvaneAutoRestorer::RudidPlugin::Create)

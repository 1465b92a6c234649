// The entry the plug-in factory looks up when it opens the retouch tool's library.
#include <TirvaneRetouch/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::RETOUCH,
                         &Zelbor::Tirvane::TirvaneRetouch::RudidPlugin::Create)

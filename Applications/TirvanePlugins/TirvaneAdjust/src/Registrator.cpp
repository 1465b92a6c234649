// The entry the plug-in factory looks up when it opens the adjust tool's library.
#include <TirvaneAdjust/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::ADJUST,
                         &Zelbor::Tirvane::TirvaneAdjust::RudidPlugin::Create)

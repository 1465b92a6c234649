// The entry the plug-in factory looks up when it opens the filters tool's library.
#include <TirvaneEffects/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::EFFECTS,
                         &Zelbor::Tirvane::TirvaneEffects::RudidPlugin::Create)

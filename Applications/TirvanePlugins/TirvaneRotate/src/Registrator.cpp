// The entry the plug-in factory looks up when it opens the rotate tool's library.
#include <TirvaneRotate/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::ROTATE,
                         &Zelbor::Tirvane::TirvaneRotate::RudidPlugin::Create)

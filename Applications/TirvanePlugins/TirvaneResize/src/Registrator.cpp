// The entry the plug-in factory looks up when it opens the resize tool's library.
#include <TirvaneResize/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::RESIZE,
                         &Zelbor::Tirvane::TirvaneResize::RudidPlugin::Create)

// The entry the plug-in factory looks up when it opens the border tool's library.
#include <TirvaneBorder/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::BORDER,
                         &Zelbor::Tirvane::TirvaneBorder::RudidPlugin::Create)

// The entry the plug-in factory looks up when it opens the text tool's library.
#include <TirvaneText/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::TEXT,
                         &Zelbor::Tirvane::TirvaneText::RudidPlugin::Create)

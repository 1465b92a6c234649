// The entry the plug-in factory looks up when it opens the copy-and-paste tool's library.
#include <TirvaneCopyPaste/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::COPYPASTE,
                         &Zelbor::Tirvane::TirvaneCopyPaste::RudidPlugin::Create)

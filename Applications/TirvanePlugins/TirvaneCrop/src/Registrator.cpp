// The entry the plug-in factory looks up when it opens the crop tool's library.
#include <TirvaneCrop/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::CROP,
                         &Zelbor::Tirvane::TirvaneCrop::RudidPlugin::Create)

// The entry the plug-in factory looks up when it opens the denoise tool's library.
#include <TirvaneDenoise/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::DENOISE,
                         &Zelbor::Tirvane::TirvaneDenoise::RudidPlugin::Create)

// The entry the plug-in factory looks up when it opens the collage tool's library.
#include <TirvaneCollage/RudidPlugin.h>

#include <TirvanePluginsInt/Registrator.h>

TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::COLLAGE,
                         &Zelbor::Tirvane::TirvaneCollage::RudidPlugin::Create)

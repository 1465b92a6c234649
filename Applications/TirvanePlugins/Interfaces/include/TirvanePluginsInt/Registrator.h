#pragma once

// The entry point every tool library exports: the plug-in factory opens the library by its plug-in
// name, looks up the C function "Registrator" and calls it once with its registrar. A library expands
// TIRVANE_TOOL_REGISTRATOR once, in one of its sources, with its plug-in name and its plug-in's Create:
//
//   TIRVANE_TOOL_REGISTRATOR(Zelbor::Tirvane::PluginNames::CROP,
//                            &Zelbor::Tirvane::TirvaneCrop::RudidPlugin::Create)

#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>
#include <TirvanePluginsInt/PluginNames.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// Registers exactly one creator under the name; what the registrar throws (a name registered twice)
// leaves unchanged.
inline void RegisterToolPlugin(IPluginFactoryRegistrator* registrator, const std::string& name,
                               IPluginFactoryRegistrator::RudidPluginCreator creator)
{
    registrator->RegisterRudidPlugin(name, std::move(creator));
}

}  // namespace Tirvane
}  // namespace Zelbor

#define TIRVANE_TOOL_REGISTRATOR(pluginName, create)                          \
    extern "C" __attribute__((visibility("default"))) void Registrator(       \
        Zelbor::Tirvane::IPluginFactoryRegistrator* registrator)              \
    {                                                                         \
        Zelbor::Tirvane::RegisterToolPlugin(registrator, pluginName, create); \
    }

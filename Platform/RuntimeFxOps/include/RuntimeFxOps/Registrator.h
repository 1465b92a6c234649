#pragma once

#include <RuntimeFxOps/RuntimeFxOpsExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>

// The plug-in's entry point, which the processing runtime calls once after loading the library: it
// registers the runtime's own operation and face effects under their settings class identifiers.
extern "C" RUNTIMEFXOPS_EXPORT void Registrator(Zelbor::Proc::IEffectRegistry* registry);

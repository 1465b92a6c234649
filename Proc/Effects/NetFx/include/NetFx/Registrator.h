#pragma once

#include <NetFx/NetFxExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>

// The plug-in's entry point, which the processing runtime calls once after loading the library: it
// registers the fragmentor, the predictor and the processor under their settings class identifiers and
// the implementation name "NN".
extern "C" NETFX_EXPORT void Registrator(Zelbor::Proc::IEffectRegistry* registry);

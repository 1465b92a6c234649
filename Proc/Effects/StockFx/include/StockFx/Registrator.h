#pragma once

#include <StockFx/StockFxExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>

// The plug-in's entry point, which the processing runtime calls once after loading the library: it
// registers the texture overlay and the picture loader under ImplNames::STOCK.
extern "C" STOCKFX_EXPORT void Registrator(Zelbor::Proc::IEffectRegistry* registry);

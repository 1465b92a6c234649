#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>

// The plug-in's entry point, which the processing runtime calls once after loading the library: it
// registers the library's effects under their settings class identifiers and ImplNames::ZELBOR.
extern "C" IMAGEFX_EXPORT void Registrator(Zelbor::Proc::IEffectRegistry* registry);

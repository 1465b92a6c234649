#pragma once

#include <MediaMux/MediaMuxExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>

// The plug-in's entry point, which the processing runtime calls once after loading the library: it
// registers one muxer creator per container of Conf::GetFormatList(), in list order.
extern "C" MEDIAMUX_EXPORT void Registrator(Zelbor::Proc::IEffectRegistry* registry);

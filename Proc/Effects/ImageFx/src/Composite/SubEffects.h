#pragma once

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace SubEffects {

// A runtime effect of the class, the implementation left to the runtime (ImplNames::DEFAULT).
SP<IOneInputEffectVideo> MakeOne(const IEffectFactory& factory, const std::string& classId);
SP<ITwoInputEffectVideo> MakeTwo(const IEffectFactory& factory, const std::string& classId);

// Converter settings that keep a frame in one of the formats and bring others to the nearest; alpha is
// laid over black.
SettingsColorspaceConverter ConverterTo(const std::vector<int>& formats);

// A colour balance that only shifts the gamma (GammaWeight 100, every other field 0).
SettingsEffectColorBalance GammaBalance(int gamma);

// A new grey frame holding plane 0 of the frame.
SP<IDataVideo> LumaCopy(const IFactoryDataVideo& frames, const IDataVideo& frame);

}  // namespace SubEffects
}  // namespace Proc
}  // namespace Zelbor

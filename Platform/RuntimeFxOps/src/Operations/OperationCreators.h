#pragma once

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The forms of the creators the effect registry takes (the operations declare theirs through
// OperationDeclaration). Each returns a new effect holding one reference.
using EffectFactoryRef = const SP<const Proc::IEffectFactory>&;
using FrameFactoryRef = const SP<const Proc::IFactoryDataVideo>&;
using OneInputEffect = SP<Proc::IOneInputEffectVideo>;
using TwoInputEffect = SP<Proc::ITwoInputEffectVideo>;

// The implementation name of the operations built on OpenCV, and of the effects that callers name but
// that this runtime does not provide.
extern const std::string& OPENCV_IMPL;
extern const std::string UNAVAILABLE_IMPL;

// An effect of the class identifier that throws EffectException "... not available" for every frame.
OneInputEffect CreateUnavailable(const std::string& classId, EffectFactoryRef effects,
                                 FrameFactoryRef frames);
// The class identifiers that presets and the editing core name but nothing provides.
const std::vector<std::string>& GetUnavailableEffectIds();

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor

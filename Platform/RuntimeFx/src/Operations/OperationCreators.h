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

// The creators of the runtime's operation effects, in the form the effect registry takes. Each
// returns a new effect holding one reference.
using EffectFactoryRef = const SP<const Proc::IEffectFactory>&;
using FrameFactoryRef = const SP<const Proc::IFactoryDataVideo>&;
using OneInputEffect = SP<Proc::IOneInputEffectVideo>;
using TwoInputEffect = SP<Proc::ITwoInputEffectVideo>;

// The implementation name of the operations built on OpenCV, and of the effects that callers name but
// that this runtime does not provide.
extern const std::string& OPENCV_IMPL;
extern const std::string UNAVAILABLE_IMPL;

// Filters and colour operations (one input; same size and pixel format out).
OneInputEffect CreateBlur(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateSmartBlur(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateColorBalance(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateClahe(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateVibrance(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateSplitToning(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreatePosterize(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateGrayscale(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateNoise(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateCharcoal(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateInverseDiffusion(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateSepia(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateAcid(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateShade(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateOilPaint(EffectFactoryRef effects, FrameFactoryRef frames);

// Masks, geometry of pixels and drawing (one input).
OneInputEffect CreateMorphology(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateRemapping(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateDrawContours(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateFindContours(EffectFactoryRef effects, FrameFactoryRef frames);
OneInputEffect CreateDrawShape(EffectFactoryRef effects, FrameFactoryRef frames);

// Two inputs: the frame, then a read-only second frame.
TwoInputEffect CreateCompose(EffectFactoryRef effects, FrameFactoryRef frames);
TwoInputEffect CreateGuidedFilter(EffectFactoryRef effects, FrameFactoryRef frames);
TwoInputEffect CreateMidEqualizer(EffectFactoryRef effects, FrameFactoryRef frames);
TwoInputEffect CreateInpaint(EffectFactoryRef effects, FrameFactoryRef frames);
TwoInputEffect CreateGrabCutSegmentation(EffectFactoryRef effects, FrameFactoryRef frames);

// An effect of the class identifier that throws EffectException "... not available" for every frame.
OneInputEffect CreateUnavailable(const std::string& classId, EffectFactoryRef effects,
                                 FrameFactoryRef frames);
// The class identifiers that presets and the editing core name but nothing provides.
const std::vector<std::string>& GetUnavailableEffectIds();

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor

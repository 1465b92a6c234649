/*
 * Enters the geometry effects in an effect registry, each under the class id of its settings type
 * and one shared implementation name. The registry receives creator functions rather than effects,
 * so an effect is built only when its creator is called, with the frame factory passed in then.
 */
#include "../Registration.h"

#include "AlphaExtractor.h"
#include "AlphaInserter.h"
#include "ColorspaceConverter.h"
#include "Crop.h"
#include "ExtraAlphaExtractor.h"
#include "Flip.h"
#include "GeometryEffect.h"
#include "ImageBlender.h"
#include "Pad.h"
#include "Resizer.h"
#include "Rotate.h"
#include "Transpose.h"

namespace Zelbor {
namespace RuntimeFx {
namespace {

// The lambda captures nothing, so it can outlive the registration call. Effect needs a constructor
// taking the frame factory, and its pointer must convert to Interface.
template <class Effect, class Interface>
Proc::IEffectRegistry::Creator<Interface> Creator()
{
    return [](const SP<const Proc::IEffectFactory>&, const SP<const Proc::IFactoryDataVideo>& frames) {
        return SP<Interface>(new Effect(frames));
    };
}

template <class Effect>
void RegisterOneInput(Proc::IEffectRegistry& registry)
{
    registry.RegisterOneInputEffect(Effect::SettingsType::CLASS_ID, Geometry::ImplName(),
                                    Creator<Effect, Proc::IOneInputEffectVideo>(), 0);
}

template <class Effect>
void RegisterTwoInput(Proc::IEffectRegistry& registry)
{
    registry.RegisterTwoInputEffect(Effect::SettingsType::CLASS_ID, Geometry::ImplName(),
                                    Creator<Effect, Proc::ITwoInputEffectVideo>(), 0);
}

}  // namespace

// The helper has to match the effect's interface: ImageBlender and AlphaInserter take two inputs,
// the others one.
void RegisterGeometryEffects(Proc::IEffectRegistry& registry)
{
    RegisterOneInput<Geometry::Resizer>(registry);
    RegisterOneInput<Geometry::ColorspaceConverter>(registry);
    RegisterOneInput<Geometry::Flip>(registry);
    RegisterOneInput<Geometry::Transpose>(registry);
    RegisterOneInput<Geometry::Crop>(registry);
    RegisterOneInput<Geometry::Rotate>(registry);
    RegisterOneInput<Geometry::Pad>(registry);
    RegisterOneInput<Geometry::AlphaExtractor>(registry);
    RegisterOneInput<Geometry::ExtraAlphaExtractor>(registry);
    RegisterTwoInput<Geometry::ImageBlender>(registry);
    RegisterTwoInput<Geometry::AlphaInserter>(registry);
}

}  // namespace RuntimeFx
}  // namespace Zelbor

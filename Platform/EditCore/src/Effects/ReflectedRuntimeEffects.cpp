/*
 * Declares four MediaCore settings types to the reflection layer while the program's static
 * objects are being initialised. For each type a builder pairs string keys with pointers to
 * members, and the finished description goes to DeclareReflected together with the type's traits.
 * One function makes these calls, and a namespace-scope constant runs it through its initialiser.
 * A field is described only if it is added here, so a new field in a settings class needs its own
 * Add.
 */
#include "Effects/EffectDeclaration.h"

#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsEffectNoiseVideo.h>
#include <MediaCore/Settings/SettingsEffectOilPaint.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>
#include <MediaCore/Settings/SettingsEffectRotate.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>
#include <MediaCore/Settings/SettingsResizer.h>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

namespace {

bool DeclareRuntimeEffects()
{
    using namespace Proc;

    DeclareReflected<SettingsEffectNoiseVideo>(ReflectionBuilder<SettingsEffectNoiseVideo>()
                                                   .Add("Strength", &SettingsEffectNoiseVideo::Strength)
                                                   .Add("Method", &SettingsEffectNoiseVideo::Method)
                                                   .Add("Seed", &SettingsEffectNoiseVideo::Seed)
                                                   .Build(),
                                               EffectTraits());
    DeclareReflected<SettingsEffectMidEqualizer>(ReflectionBuilder<SettingsEffectMidEqualizer>()
                                                     .Add("Strength", &SettingsEffectMidEqualizer::Strength)
                                                     .Build(),
                                                 EffectTraits());
    // Posterize passes explicit traits where the other three types take the defaults, so a later
    // change to the EffectTraits defaults will not reach its two flags.
    DeclareReflected<SettingsEffectPosterize>(
        ReflectionBuilder<SettingsEffectPosterize>()
            .Add("ColorsNumber", &SettingsEffectPosterize::ColorsNumber)
            .Add("OutputIndices", &SettingsEffectPosterize::OutputIndices)
            .Add("Channel", &SettingsEffectPosterize::Channel)
            .Add("Gamma", &SettingsEffectPosterize::Gamma)
            .Build(),
        EffectTraits{true, false});
    DeclareReflected<SettingsEffectOilPaint>(ReflectionBuilder<SettingsEffectOilPaint>()
                                                 .Add("Radius", &SettingsEffectOilPaint::Radius)
                                                 .Add("Sigma", &SettingsEffectOilPaint::Sigma)
                                                 .Build(),
                                             EffectTraits());
    return true;
}

// The call is not a constant expression, so it runs during dynamic initialisation. The order of
// that across translation units is unspecified, so initialisers elsewhere must not count on these
// effects being declared yet.
const bool RUNTIME_EFFECTS_DECLARED = DeclareRuntimeEffects();

}  // namespace

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor

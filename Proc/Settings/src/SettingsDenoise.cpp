// The classic noise-reduction settings classes.
#include <PictureParams/SettingsEffectDenoiseChromaLuma.h>
#include <PictureParams/SettingsEffectDenoiseDct.h>
#include <PictureParams/SettingsEffectDenoiseOvercompleteWavelet.h>

#include "SettingsClassMacros.h"

namespace Zelbor {
namespace Proc {

// Each class takes a pair of macros: the first gives it its identifier, GetClassId and Clone, the
// second IsEqualTo. The second relies on the class having a usable operator==, and IsEqualTo
// throws rather than returning false for another settings class.
PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectDenoiseChromaLuma, "EFFECT_DENOISE_CHROMA_LUMA")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectDenoiseChromaLuma)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectDenoiseDct, "EFFECT_DENOISE_DCT")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectDenoiseDct)

PICTUREPARAMS_SETTINGS_CLASS(SettingsEffectDenoiseOvercompleteWavelet, "EFFECT_DENOISE_OVERCOMPLETE_WAVELET")
PICTUREPARAMS_SETTINGS_IS_EQUAL(SettingsEffectDenoiseOvercompleteWavelet)

}  // namespace Proc
}  // namespace Zelbor

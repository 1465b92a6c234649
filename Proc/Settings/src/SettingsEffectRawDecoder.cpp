/*
 * Gives the raw decoder settings their identifier and a polymorphic copy.
 */
#include <PictureParams/SettingsEffectRawDecoder.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectRawDecoder::CLASS_ID = "EFFECT_RAW_DECODER";

const std::string& SettingsEffectRawDecoder::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectRawDecoder::Clone() const
{
    // The caller must delete the returned object.
    return new SettingsEffectRawDecoder(*this);
}

}  // namespace Proc
}  // namespace Zelbor

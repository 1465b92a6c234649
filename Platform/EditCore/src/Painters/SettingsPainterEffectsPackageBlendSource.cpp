/*
 * Stores, restores and compares a concrete painter whose state comes from two inherited parts, the
 * common painter part and the effects package part. The methods pass the work to the helpers of
 * those parts, so a field added to a part is handled there and not here.
 */
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEffectsPackageBlendSource,
                            "SettingsPainterEffectsPackageBlendSource")

SettingsPainterEffectsPackageBlendSource::SettingsPainterEffectsPackageBlendSource() = default;

SettingsPainterEffectsPackageBlendSource::~SettingsPainterEffectsPackageBlendSource() = default;

void SettingsPainterEffectsPackageBlendSource::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
}

void SettingsPainterEffectsPackageBlendSource::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
}

bool SettingsPainterEffectsPackageBlendSource::IsEqualTo(const ISettingsPainter& other) const
{
    // SameClass hands other back as this class, the type the part comparisons below need.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor

/*
 * Gives the one-input effect family a painter that has the usual four parts, common painter,
 * effects package, brush and selection, and nothing more. It can be saved, loaded and compared
 * like its siblings.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

// Unlike the brush, eraser and lasso variants, the constructor sets no erase flag, so the value
// comes from the inherited default until loading or a caller changes it.
ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectStub, "SettingsPainterOneInputEffectStub")

SettingsPainterOneInputEffectStub::SettingsPainterOneInputEffectStub() = default;

SettingsPainterOneInputEffectStub::~SettingsPainterOneInputEffectStub() = default;

void SettingsPainterOneInputEffectStub::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterOneInputEffectStub::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterOneInputEffectStub::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor

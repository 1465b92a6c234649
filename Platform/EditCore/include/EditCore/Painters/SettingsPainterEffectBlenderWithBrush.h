#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Retouch: brush strokes paint the mask the item's effects are blended through.
class EDITCORE_EXPORT SettingsPainterEffectBlenderWithBrush : public virtual SettingsPainterEffectBlenderBase
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterEffectBlenderWithBrush> Create();

    SettingsPainterEffectBlenderWithBrush();
    SettingsPainterEffectBlenderWithBrush(const SettingsPainterEffectBlenderWithBrush& other) = default;
    ~SettingsPainterEffectBlenderWithBrush() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

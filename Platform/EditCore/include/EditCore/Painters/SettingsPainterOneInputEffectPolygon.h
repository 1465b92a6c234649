#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageWithBrush.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The adjust mode whose polygon outlines add to the selection the package's effects are limited to.
class EDITCORE_EXPORT SettingsPainterOneInputEffectPolygon
    : public virtual SettingsPainterEffectsPackageWithBrush,
      public virtual SettingsPainterSelSmooth
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterOneInputEffectPolygon> Create();

    SettingsPainterOneInputEffectPolygon();
    SettingsPainterOneInputEffectPolygon(const SettingsPainterOneInputEffectPolygon& other) = default;
    ~SettingsPainterOneInputEffectPolygon() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

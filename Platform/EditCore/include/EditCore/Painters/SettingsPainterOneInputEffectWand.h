#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageWithBrush.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The adjust mode whose magic-wand clicks add to the selection the package's effects are limited to.
// As for every wand, the four wand values are not written by Serialize.
class EDITCORE_EXPORT SettingsPainterOneInputEffectWand
    : public virtual SettingsPainterEffectsPackageWithBrush,
      public virtual SettingsPainterSelWand
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterOneInputEffectWand> Create();

    SettingsPainterOneInputEffectWand();
    SettingsPainterOneInputEffectWand(const SettingsPainterOneInputEffectWand& other) = default;
    ~SettingsPainterOneInputEffectWand() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

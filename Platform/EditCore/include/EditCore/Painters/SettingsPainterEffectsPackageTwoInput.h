#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The painter of an effects-package run over effects of two inputs (the image and a mask): the
// sliders of the background removal while they are dragged.
class EDITCORE_EXPORT SettingsPainterEffectsPackageTwoInput : public virtual SettingsPainterEffectsPackage
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterEffectsPackageTwoInput> Create();

    SettingsPainterEffectsPackageTwoInput();
    SettingsPainterEffectsPackageTwoInput(const SettingsPainterEffectsPackageTwoInput& other) = default;
    ~SettingsPainterEffectsPackageTwoInput() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

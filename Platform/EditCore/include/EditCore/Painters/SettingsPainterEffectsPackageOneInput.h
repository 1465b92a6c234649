#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The painter of an effects-package run over effects of one input: an intensity or slider change of
// a filter or an adjustment, painted over the whole image.
class EDITCORE_EXPORT SettingsPainterEffectsPackageOneInput : public virtual SettingsPainterEffectsPackage
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterEffectsPackageOneInput> Create();

    SettingsPainterEffectsPackageOneInput();
    SettingsPainterEffectsPackageOneInput(const SettingsPainterEffectsPackageOneInput& other) = default;
    ~SettingsPainterEffectsPackageOneInput() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

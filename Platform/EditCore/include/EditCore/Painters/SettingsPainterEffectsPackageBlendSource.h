#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The painter of an effects-package run that only changes how much of the source shows through the
// package's result (the package's blend value), as a blending intensity does.
class EDITCORE_EXPORT SettingsPainterEffectsPackageBlendSource : public virtual SettingsPainterEffectsPackage
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterEffectsPackageBlendSource> Create();

    SettingsPainterEffectsPackageBlendSource();
    SettingsPainterEffectsPackageBlendSource(const SettingsPainterEffectsPackageBlendSource& other) = default;
    ~SettingsPainterEffectsPackageBlendSource() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

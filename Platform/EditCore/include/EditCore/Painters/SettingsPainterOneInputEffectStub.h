#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageWithBrush.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The painter of the default adjust mode: the package's effects over the whole image, or over the
// selection drawn before; strokes draw nothing.
class EDITCORE_EXPORT SettingsPainterOneInputEffectStub
    : public virtual SettingsPainterEffectsPackageWithBrush,
      public virtual SettingsPainterSelSmooth
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterOneInputEffectStub> Create();

    SettingsPainterOneInputEffectStub();
    SettingsPainterOneInputEffectStub(const SettingsPainterOneInputEffectStub& other) = default;
    ~SettingsPainterOneInputEffectStub() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

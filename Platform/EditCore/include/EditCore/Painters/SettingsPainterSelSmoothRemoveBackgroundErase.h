#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Background removal: brush strokes remove from the edge mask of the cut-out object.
class EDITCORE_EXPORT SettingsPainterSelSmoothRemoveBackgroundErase : public virtual SettingsPainterSelSmooth
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterSelSmoothRemoveBackgroundErase> Create();

    SettingsPainterSelSmoothRemoveBackgroundErase();
    SettingsPainterSelSmoothRemoveBackgroundErase(
        const SettingsPainterSelSmoothRemoveBackgroundErase& other) = default;
    ~SettingsPainterSelSmoothRemoveBackgroundErase() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A brush that marks a smooth-edged selection picked by colour.
class EDITCORE_EXPORT SettingsPainterColorBrush : public virtual SettingsPainterSelSmooth
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterColorBrush> Create();

    SettingsPainterColorBrush();
    SettingsPainterColorBrush(const SettingsPainterColorBrush& other) = default;
    ~SettingsPainterColorBrush() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

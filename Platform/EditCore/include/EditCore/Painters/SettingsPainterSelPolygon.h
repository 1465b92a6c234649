#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Object removal: polygon outlines add to the selection of the objects to remove.
class EDITCORE_EXPORT SettingsPainterSelPolygon : public virtual SettingsPainter
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterSelPolygon> Create();

    SettingsPainterSelPolygon();
    SettingsPainterSelPolygon(const SettingsPainterSelPolygon& other) = default;
    ~SettingsPainterSelPolygon() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Object removal: freehand outlines add to the selection of the objects to remove.
class EDITCORE_EXPORT SettingsPainterSelLasso : public virtual SettingsPainter
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterSelLasso> Create();

    SettingsPainterSelLasso();
    SettingsPainterSelLasso(const SettingsPainterSelLasso& other) = default;
    ~SettingsPainterSelLasso() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor

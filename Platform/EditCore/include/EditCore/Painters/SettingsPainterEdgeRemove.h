#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Retouch: brush strokes smooth the edges (wrinkles) under the painted area. The painter names the
// package and the item the step belongs to.
class EDITCORE_EXPORT SettingsPainterEdgeRemove : public virtual SettingsPainter
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterEdgeRemove> Create();

    SettingsPainterEdgeRemove();
    SettingsPainterEdgeRemove(const SettingsPainterEdgeRemove& other) = default;
    ~SettingsPainterEdgeRemove() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    const std::string& GetPackageName() const { return m_packageName; }
    void SetPackageName(const std::string& name) { m_packageName = name; }
    const std::string& GetItemName() const { return m_itemName; }
    void SetItemName(const std::string& name) { m_itemName = name; }

private:
    std::string m_packageName;
    std::string m_itemName;
};

}  // namespace DovizIded
}  // namespace Zelbor

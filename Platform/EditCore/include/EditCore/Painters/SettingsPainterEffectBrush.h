#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Retouch: strokes and clicks apply the effects the run is given (PaintEffect) where they are painted.
// The painter names the package and the item the step belongs to, and the history step at which the
// item's unapplied work began (its reset index; -1 for none).
class EDITCORE_EXPORT SettingsPainterEffectBrush : public virtual SettingsPainter
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference: empty names, step index -1.
    static SP<SettingsPainterEffectBrush> Create();

    SettingsPainterEffectBrush();
    SettingsPainterEffectBrush(const SettingsPainterEffectBrush& other) = default;
    ~SettingsPainterEffectBrush() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    const std::string& GetPackageName() const { return m_packageName; }
    void SetPackageName(const std::string& name) { m_packageName = name; }
    const std::string& GetItemName() const { return m_itemName; }
    void SetItemName(const std::string& name) { m_itemName = name; }
    int GetStepIndex() const { return m_stepIndex; }
    void SetStepIndex(int index) { m_stepIndex = index; }

private:
    std::string m_packageName;
    std::string m_itemName;
    int m_stepIndex = -1;
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Retouch: strokes and clicks apply the effects the run is given (PaintEffect) where they are painted.
// The painter names the package and the item the step belongs to, and the history step at which the
// item's unapplied work began (its reset index; -1 for none); a run's package that names no package of its
// own is given these names, so that its step belongs to the item.
//
// The reshape brushes move pixels instead of blending effects in: with click warp the effects of a run act
// on the square of the brush's size around the run's point (a pinch or bulge of the area clicked); with drag
// warp each PaintEffect moves the picture at once along the drag, every push of the run adding to the
// previous ones. A run of either ends as one step with the moved picture.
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
    bool IsClickWarp() const { return m_clickWarp; }
    void SetClickWarp(bool on) { m_clickWarp = on; }
    bool IsDragWarp() const { return m_dragWarp; }
    void SetDragWarp(bool on) { m_dragWarp = on; }

private:
    std::string m_packageName;
    std::string m_itemName;
    int m_stepIndex = -1;
    bool m_clickWarp = false;
    bool m_dragWarp = false;
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Painters/SettingsPainter.h>

#include <PictureParams/Face.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Retouch: the face tools (eye widening, face shape) apply the item's effect to one detected face. The
// painter names the package and the item, says whether the effect is applied (the panels set it when
// the mode becomes active), holds the effect and the detected faces, and the index of the face the
// effect is applied to (-1 for none).
class EDITCORE_EXPORT SettingsPainterFace : public virtual SettingsPainter
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference: no effect, no faces, active face -1.
    static SP<SettingsPainterFace> Create();

    SettingsPainterFace();
    // Shares the effect object.
    SettingsPainterFace(const SettingsPainterFace& other) = default;
    ~SettingsPainterFace() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    const std::string& GetPackageName() const { return m_packageName; }
    void SetPackageName(const std::string& name) { m_packageName = name; }
    const std::string& GetItemName() const { return m_itemName; }
    void SetItemName(const std::string& name) { m_itemName = name; }
    bool GetApply() const { return m_apply; }
    void SetApply(bool apply) { m_apply = apply; }
    const IEffectSettings::Ptr& GetEffect() const { return m_effect; }
    void SetEffect(const IEffectSettings::Ptr& effect) { m_effect = effect; }
    const std::vector<Proc::Face>& GetFaces() const { return m_faces; }
    void SetFaces(const std::vector<Proc::Face>& faces) { m_faces = faces; }
    int GetActiveFace() const { return m_activeFace; }
    void SetActiveFace(int index) { m_activeFace = index; }

private:
    std::string m_packageName;
    std::string m_itemName;
    bool m_apply = false;
    IEffectSettings::Ptr m_effect;
    std::vector<Proc::Face> m_faces;
    int m_activeFace = -1;
};

}  // namespace DovizIded
}  // namespace Zelbor

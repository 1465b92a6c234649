#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Tools/ToolsId.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The header of an effects package: which named package of the document a set of effects belongs to and
// where in the history it stands. The tool part is the tool that made the package.
class EDITCORE_EXPORT EffectsSettingsPackage : public ToolsId
{
public:
    // A package named name, not yet placed (index -1), of no tool.
    explicit EffectsSettingsPackage(const std::string& name = std::string());
    EffectsSettingsPackage(const EffectsSettingsPackage& other) = default;
    EffectsSettingsPackage& operator=(const EffectsSettingsPackage& other) = default;
    ~EffectsSettingsPackage() override;

    // The package name, one of the DrawerConstants names.
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The history position at which the package began (its basic frame); -1 for a package not yet
    // placed. A package applied with the index of a package in use replaces that package.
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // Tools with items (retouch): the item the package belongs to and the paint mode it was painted with.
    const std::string& GetItemName() const { return m_itemName; }
    void SetItemName(const std::string& name) { m_itemName = name; }
    const std::string& GetPaintModeName() const { return m_paintModeName; }
    void SetPaintModeName(const std::string& name) { m_paintModeName = name; }
    // The preset the package applies.
    const std::string& GetPresetId() const { return m_presetId; }
    void SetPresetId(const std::string& presetId) { m_presetId = presetId; }
    // How much of the source shows through the result: out = (result * (255 - b) + source * b) / 255,
    // so 0 gives the full effect and 255 the source.
    int GetBlendValue() const { return m_blendValue; }
    void SetBlendValue(int blendValue) { m_blendValue = blendValue; }
    // The history position a reset package returns to (for the other packages, where their unapplied work
    // began); -1 for none.
    int GetResetIndex() const { return m_resetIndex; }
    void SetResetIndex(int index) { m_resetIndex = index; }
    // The marker of the step the package was made for; -1 for a new step.
    int GetStepIndex() const { return m_stepIndex; }
    void SetStepIndex(int index) { m_stepIndex = index; }

    bool operator==(const EffectsSettingsPackage& other) const;
    bool operator!=(const EffectsSettingsPackage& other) const { return !(*this == other); }

    // Writes and reads every field, the tool part included, in the given node.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    std::string m_name;
    int m_index = -1;
    std::string m_itemName;
    std::string m_paintModeName;
    std::string m_presetId;
    int m_blendValue = 0;
    int m_resetIndex = -1;
    int m_stepIndex = -1;
};

}  // namespace DovizIded
}  // namespace Zelbor

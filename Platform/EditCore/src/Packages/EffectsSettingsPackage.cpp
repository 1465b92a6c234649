/*
 * Describes the package that a set of effects belongs to: names, indices, a preset id and a blend
 * value, on top of the tool identity inherited from ToolsId. EffectsSettings keeps one of these,
 * compares it with its own and stores it in a child node. Its name and reset index also decide the
 * answers of EffectsSettings::IsReset and IsResetAll.
 */
#include <EditCore/Packages/EffectsSettingsPackage.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_NAME = "name";
const std::string KEY_INDEX = "index";
const std::string KEY_PACKAGE_ITEM_NAME = "itemName";
const std::string KEY_PAINT_MODE_NAME = "paintModeName";
const std::string KEY_PRESET_ID = "presetId";
const std::string KEY_BLEND_VALUE = "blendValue";
const std::string KEY_RESET_INDEX = "resetIndex";
const std::string KEY_STEP_INDEX = "stepIndex";

}  // namespace

// A new package belongs to no tool until the ToolsId part is set or read.
EffectsSettingsPackage::EffectsSettingsPackage(const std::string& name) : ToolsId(NoTool), m_name(name) {}

EffectsSettingsPackage::~EffectsSettingsPackage() = default;

bool EffectsSettingsPackage::operator==(const EffectsSettingsPackage& other) const
{
    // The base class is compared explicitly; without that call, packages of different tools with
    // equal fields would count as the same.
    return ToolsId::operator==(other) && m_name == other.m_name && m_index == other.m_index &&
           m_itemName == other.m_itemName && m_paintModeName == other.m_paintModeName &&
           m_presetId == other.m_presetId && m_blendValue == other.m_blendValue &&
           m_resetIndex == other.m_resetIndex && m_stepIndex == other.m_stepIndex;
}

void EffectsSettingsPackage::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteString(KEY_NAME, m_name);
    serializer->WriteInt(KEY_INDEX, m_index);
    serializer->WriteString(KEY_PACKAGE_ITEM_NAME, m_itemName);
    serializer->WriteString(KEY_PAINT_MODE_NAME, m_paintModeName);
    serializer->WriteString(KEY_PRESET_ID, m_presetId);
    serializer->WriteInt(KEY_BLEND_VALUE, m_blendValue);
    serializer->WriteInt(KEY_RESET_INDEX, m_resetIndex);
    serializer->WriteInt(KEY_STEP_INDEX, m_stepIndex);
    // The tool identity goes into this same node, not a child, so the keys it uses must stay
    // distinct from the ones above.
    SerializeToolsId(serializer);
}

void EffectsSettingsPackage::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_name = serializer->ReadString(KEY_NAME, m_name);
    m_index = serializer->ReadInt(KEY_INDEX, m_index);
    m_itemName = serializer->ReadString(KEY_PACKAGE_ITEM_NAME, m_itemName);
    m_paintModeName = serializer->ReadString(KEY_PAINT_MODE_NAME, m_paintModeName);
    m_presetId = serializer->ReadString(KEY_PRESET_ID, m_presetId);
    m_blendValue = serializer->ReadInt(KEY_BLEND_VALUE, m_blendValue);
    m_resetIndex = serializer->ReadInt(KEY_RESET_INDEX, m_resetIndex);
    m_stepIndex = serializer->ReadInt(KEY_STEP_INDEX, m_stepIndex);
    // Reads the base part from the same node, the counterpart of the last step of Serialize.
    DeserializeToolsId(serializer);
}

}  // namespace DovizIded
}  // namespace Zelbor

/*
 * Adds to the common painter state the names of a package and an item, a step index and two warp
 * flags. All five are written beside the inherited fields, then read back and compared as the same
 * set, so a new field has to be added to the three methods together.
 */
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_STEP_INDEX = "stepIndex";
const std::string KEY_CLICK_WARP = "clickWarp";
const std::string KEY_DRAG_WARP = "dragWarp";

}  // namespace

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEffectBrush, "SettingsPainterEffectBrush")

SettingsPainterEffectBrush::SettingsPainterEffectBrush() = default;

SettingsPainterEffectBrush::~SettingsPainterEffectBrush() = default;

void SettingsPainterEffectBrush::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    serializer->WriteString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    serializer->WriteString(PainterParts::KEY_ITEM_NAME, m_itemName);
    serializer->WriteInt(KEY_STEP_INDEX, m_stepIndex);
    serializer->WriteBool(KEY_CLICK_WARP, m_clickWarp);
    serializer->WriteBool(KEY_DRAG_WARP, m_dragWarp);
}

void SettingsPainterEffectBrush::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // The inherited part comes from the same node. Each read below passes the field's present
    // value as the default, so a key missing from stored data keeps what the painter held.
    DeserializePainter(serializer);
    m_packageName = serializer->ReadString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    m_itemName = serializer->ReadString(PainterParts::KEY_ITEM_NAME, m_itemName);
    m_stepIndex = serializer->ReadInt(KEY_STEP_INDEX, m_stepIndex);
    m_clickWarp = serializer->ReadBool(KEY_CLICK_WARP, m_clickWarp);
    m_dragWarp = serializer->ReadBool(KEY_DRAG_WARP, m_dragWarp);
}

bool SettingsPainterEffectBrush::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The two flags are compared separately, so click on with drag off differs from the reverse.
    return EqualsPainter(painter) && m_packageName == painter.m_packageName &&
           m_itemName == painter.m_itemName && m_stepIndex == painter.m_stepIndex &&
           m_clickWarp == painter.m_clickWarp && m_dragWarp == painter.m_dragWarp;
}

}  // namespace DovizIded
}  // namespace Zelbor

#include <EditCore/Painters/SettingsPainterEdgeRemove.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_PACKAGE_NAME = "packageName";
const std::string KEY_ITEM_NAME = "itemName";

}  // namespace

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEdgeRemove, "SettingsPainterEdgeRemove")

SettingsPainterEdgeRemove::SettingsPainterEdgeRemove() = default;

SettingsPainterEdgeRemove::~SettingsPainterEdgeRemove() = default;

void SettingsPainterEdgeRemove::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    serializer->WriteString(KEY_PACKAGE_NAME, m_packageName);
    serializer->WriteString(KEY_ITEM_NAME, m_itemName);
}

void SettingsPainterEdgeRemove::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    m_packageName = serializer->ReadString(KEY_PACKAGE_NAME, m_packageName);
    m_itemName = serializer->ReadString(KEY_ITEM_NAME, m_itemName);
}

bool SettingsPainterEdgeRemove::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && m_packageName == painter.m_packageName &&
           m_itemName == painter.m_itemName;
}

}  // namespace DovizIded
}  // namespace Zelbor

/*
 * Adds a package name and an item name to the common painter state. Both go into the same node as
 * the inherited fields, under keys shared with other painters, so a key renamed in PainterParts
 * changes what is stored here too.
 */
#include <EditCore/Painters/SettingsPainterEdgeRemove.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {


}  // namespace

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEdgeRemove, "SettingsPainterEdgeRemove")

SettingsPainterEdgeRemove::SettingsPainterEdgeRemove() = default;

SettingsPainterEdgeRemove::~SettingsPainterEdgeRemove() = default;

void SettingsPainterEdgeRemove::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    serializer->WriteString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    serializer->WriteString(PainterParts::KEY_ITEM_NAME, m_itemName);
}

void SettingsPainterEdgeRemove::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    m_packageName = serializer->ReadString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    m_itemName = serializer->ReadString(PainterParts::KEY_ITEM_NAME, m_itemName);
}

bool SettingsPainterEdgeRemove::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The names are compared as text, so a difference in case alone makes two painters unequal.
    return EqualsPainter(painter) && m_packageName == painter.m_packageName &&
           m_itemName == painter.m_itemName;
}

}  // namespace DovizIded
}  // namespace Zelbor

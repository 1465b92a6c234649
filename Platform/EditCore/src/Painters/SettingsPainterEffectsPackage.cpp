/*
 * Stores, restores and compares the package part of a painter's settings: a package name, a preset
 * id, a run flag and two lists of numbered values. It doesn't touch the common painter state, so a
 * derived class must combine the two.
 */
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_PRESET_ID = "presetId";
const std::string KEY_RUN = "run";
const std::string KEY_FURTHER_FLAG = "furtherFlag";
const std::string KEY_FURTHER_VALUE = "furtherValue";

}  // namespace

SettingsPainterEffectsPackage::~SettingsPainterEffectsPackage() = default;

void SettingsPainterEffectsPackage::SerializePackage(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    serializer->WriteString(KEY_PRESET_ID, m_presetId);
    serializer->WriteBool(KEY_RUN, m_runFlag);
    // Each entry gets its own key made from its index: the first is furtherFlag0, the second
    // furtherFlag1. Reordering the entries would change which stored value each one gets.
    for (std::size_t i = 0; i < m_furtherFlags.size(); ++i)
        serializer->WriteBool(KEY_FURTHER_FLAG + std::to_string(i), m_furtherFlags[i]);
    for (std::size_t i = 0; i < m_furtherValues.size(); ++i)
        serializer->WriteInt(KEY_FURTHER_VALUE + std::to_string(i), m_furtherValues[i]);
}

void SettingsPainterEffectsPackage::DeserializePackage(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_packageName = serializer->ReadString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    m_presetId = serializer->ReadString(KEY_PRESET_ID, m_presetId);
    m_runFlag = serializer->ReadBool(KEY_RUN, m_runFlag);
    // The loop goes by the entries this object has, not by what is stored; a key past the last
    // index is not read.
    for (std::size_t i = 0; i < m_furtherFlags.size(); ++i)
        m_furtherFlags[i] = serializer->ReadBool(KEY_FURTHER_FLAG + std::to_string(i), m_furtherFlags[i]);
    // The numbering must match SerializePackage, or the values would be looked up under other
    // keys.
    for (std::size_t i = 0; i < m_furtherValues.size(); ++i)
        m_furtherValues[i] = serializer->ReadInt(KEY_FURTHER_VALUE + std::to_string(i), m_furtherValues[i]);
}

bool SettingsPainterEffectsPackage::EqualsPackage(const SettingsPainterEffectsPackage& other) const
{
    return m_packageName == other.m_packageName && m_presetId == other.m_presetId &&
           m_runFlag == other.m_runFlag && m_furtherFlags == other.m_furtherFlags &&
           m_furtherValues == other.m_furtherValues;
}

}  // namespace DovizIded
}  // namespace Zelbor

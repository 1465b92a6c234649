/*
 * Holds the state painters have in common and stores, restores and compares it. Serialize,
 * Deserialize and IsEqualTo are thin wrappers round SerializePainter, DeserializePainter and
 * EqualsPainter, which other painter classes call before handling their own fields. A field added
 * here therefore belongs in all three of those.
 */
#include <EditCore/Painters/SettingsPainter.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_DRAWING_TOOL_NAME = "drawingToolName";
const std::string KEY_STATISTICS = "statistics";
const std::string KEY_AUTOMATIC_MARK = "automaticMark";

}  // namespace

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainter, "SettingsPainter")

SettingsPainter::SettingsPainter() : m_statistics(std::string(), ParamListString()) {}

SettingsPainter::~SettingsPainter() = default;

const std::string& SettingsPainter::GetDrawingToolName() const
{
    return m_drawingToolName;
}

const StatisticSettings& SettingsPainter::GetStatisticSettings() const
{
    return m_statistics;
}

// Null here, so a caller holding a plain SettingsPainter must test the result before using it.
const Blender::IBlenderSettingsSetter* SettingsPainter::GetBlenderSettingsSetter() const
{
    return nullptr;
}

Blender::IBlenderSettingsSetter* SettingsPainter::GetBlenderSettingsSetter()
{
    return nullptr;
}

void SettingsPainter::SetDrawingToolName(const std::string& name)
{
    m_drawingToolName = name;
}

void SettingsPainter::SetStatisticSettings(const StatisticSettings& settings)
{
    // A caller may hand back the reference from GetStatisticSettings; the address test skips that
    // self-assignment.
    if (&settings != &m_statistics)
        m_statistics = settings;
}

void SettingsPainter::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
}

void SettingsPainter::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
}

// SameClass throws std::bad_cast for a painter of another class; operator== compares the class ids
// before it calls this.
bool SettingsPainter::IsEqualTo(const ISettingsPainter& other) const
{
    return EqualsPainter(PainterParts::SameClass(*this, other));
}

void SettingsPainter::SerializePainter(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializeToolsId(serializer);
    serializer->WriteString(KEY_DRAWING_TOOL_NAME, m_drawingToolName);
    m_statistics.Serialize(serializer->CreateChild(KEY_STATISTICS));
    serializer->WriteString(KEY_AUTOMATIC_MARK, m_automaticMark);
}

void SettingsPainter::DeserializePainter(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializeToolsId(serializer);
    // The current value goes in as the default, so what the painter held is kept when the key is
    // absent.
    m_drawingToolName = serializer->ReadString(KEY_DRAWING_TOOL_NAME, m_drawingToolName);
    // Without a statistics node the present statistics stay.
    if (const SP<const RudidUtil::ISerializer> statistics = serializer->GetChild(KEY_STATISTICS))
        m_statistics.Deserialize(statistics);
    m_automaticMark = serializer->ReadString(KEY_AUTOMATIC_MARK, m_automaticMark);
}

bool SettingsPainter::EqualsPainter(const SettingsPainter& other) const
{
    return GetCurrentToolID() == other.GetCurrentToolID() &&
           GetPreserveToolIdOnUndo() == other.GetPreserveToolIdOnUndo() &&
           m_drawingToolName == other.m_drawingToolName && m_statistics == other.m_statistics &&
           m_automaticMark == other.m_automaticMark;
}

}  // namespace DovizIded
}  // namespace Zelbor

/*
 * Holds a tool value together with the flag that asks for it to be preserved on undo, and writes
 * and reads the pair. The object is itself an IToolsId and answers as its own current tool.
 */
#include <EditCore/Tools/ToolsId.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_TOOL_ID = "toolId";
const std::string KEY_PRESERVE = "preserveToolIdOnUndo";

}  // namespace

// Takes a plain number and casts it without checking that it names a tool.
ToolsId::ToolsId(int value, bool preserveOnUndo)
    : m_value(static_cast<Value>(value)), m_preserveOnUndo(preserveOnUndo)
{
}

ToolsId::~ToolsId() = default;

const IToolsId& ToolsId::GetCurrentTool() const
{
    return *this;
}

IToolsId::Value ToolsId::GetCurrentToolID() const
{
    return m_value;
}

// Copies the flag along with the tool, unlike the overload taking a bare value, which leaves the
// flag as it was.
void ToolsId::SetCurrentTool(const IToolsId& other)
{
    m_value = other.GetCurrentToolID();
    m_preserveOnUndo = other.GetPreserveToolIdOnUndo();
}

void ToolsId::SetCurrentTool(Value value)
{
    m_value = value;
}

bool ToolsId::GetPreserveToolIdOnUndo() const
{
    return m_preserveOnUndo;
}

void ToolsId::SetPreserveToolIdOnUndo(bool preserve)
{
    m_preserveOnUndo = preserve;
}

void ToolsId::SerializeToolsId(const SP<RudidUtil::ISerializer>& serializer) const
{
    // The tool is stored as its number, not its name, so renumbering the enumeration would change
    // what saved data means.
    serializer->WriteInt(KEY_TOOL_ID, m_value);
    serializer->WriteBool(KEY_PRESERVE, m_preserveOnUndo);
}

void ToolsId::DeserializeToolsId(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_value = static_cast<Value>(serializer->ReadInt(KEY_TOOL_ID, m_value));
    m_preserveOnUndo = serializer->ReadBool(KEY_PRESERVE, m_preserveOnUndo);
}

}  // namespace DovizIded
}  // namespace Zelbor

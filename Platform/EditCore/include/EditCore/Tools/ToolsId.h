#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Tools/IToolsId.h>

#include <FormatInfo/Serialization/ISerializer.h>

namespace Zelbor {
namespace DovizIded {

// The tool value of an object: its current tool and the preserve-on-undo flag. Objects of the core take
// it as a virtual base, so the most derived class constructs it.
class EDITCORE_EXPORT ToolsId : public virtual IToolsId
{
public:
    // Also made from a plain integer, as callers hold tool ids.
    explicit ToolsId(int value = NoTool, bool preserveOnUndo = false);
    ToolsId(const ToolsId& other) = default;
    ToolsId& operator=(const ToolsId& other) = default;
    ~ToolsId() override;

    const IToolsId& GetCurrentTool() const override;
    Value GetCurrentToolID() const override;
    void SetCurrentTool(const IToolsId& other) override;
    void SetCurrentTool(Value value) override;
    bool GetPreserveToolIdOnUndo() const override;
    void SetPreserveToolIdOnUndo(bool preserve) override;

    bool operator==(const ToolsId& other) const
    {
        return m_value == other.m_value && m_preserveOnUndo == other.m_preserveOnUndo;
    }
    bool operator!=(const ToolsId& other) const { return !(*this == other); }

    // Writes and reads the tool under the keys "toolId" and "preserveToolIdOnUndo" of the node; the
    // classes built on ToolsId call them from their own Serialize and Deserialize.
    void SerializeToolsId(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeToolsId(const SP<const RudidUtil::ISerializer>& serializer);

private:
    Value m_value;
    bool m_preserveOnUndo;
};

}  // namespace DovizIded
}  // namespace Zelbor

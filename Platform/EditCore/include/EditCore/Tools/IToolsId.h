#pragma once

#include <EditCore/EditCoreExport.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The tool an object belongs to (a document, a step, a painter, a shape), and whether undoing a step of
// that tool keeps the current tool instead of switching back to it.
class EDITCORE_EXPORT IToolsId
{
public:
    // Tool identifiers; NoTool marks objects of no tool.
    enum Value : std::int32_t
    {
        NoTool = -1,
        Adjust = 0,
        AutoRestorer = 1,
        Effects = 2,
        Rotate = 3,
        Crop = 4,
        CopyPaste = 5,
        Resize = 6,
        ObjectRemove = 7,
        BackgroundRemove = 8,
        Text = 9,
        Denoise = 10,
        Retouch = 22,
        Border = 24,
        Collage = 25,
        // The panel the tool bar shows when no tool is chosen.
        DefaultPanel = 27,
    };

    virtual ~IToolsId();

    virtual const IToolsId& GetCurrentTool() const = 0;
    virtual Value GetCurrentToolID() const = 0;
    // Takes over the other object's tool and its preserve flag.
    virtual void SetCurrentTool(const IToolsId& other) = 0;
    virtual void SetCurrentTool(Value value) = 0;
    virtual bool GetPreserveToolIdOnUndo() const = 0;
    virtual void SetPreserveToolIdOnUndo(bool preserve) = 0;

    // The identifier of a tool name (SerializeNames::ToolsName), NoTool for a name no tool has.
    static Value GetToolID(const std::string& name);
    // The name of a tool; SerializeNames::ToolsName::NONE for NoTool and for values no tool has.
    static const std::string& GetToolName(Value value);
};

}  // namespace DovizIded
}  // namespace Zelbor

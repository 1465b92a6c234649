#pragma once

#include <EditCore/EditCoreExport.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/IRefCountable.h>

namespace Zelbor {
namespace DovizIded {

// What the document can tell about its inside for diagnosis.
class EDITCORE_EXPORT IDovizIdedDebugEngine : public virtual IRefCountable
{
public:
    // A tree "history" with "current" (the position), "memory" (bytes in use) and a list "steps", each
    // with "kind", "source", "package", "index", "tool", "keyframe" and "inMemory".
    virtual Core::Property GetHistoryState() const = 0;

    ~IDovizIdedDebugEngine() override;
};

}  // namespace DovizIded
}  // namespace Zelbor

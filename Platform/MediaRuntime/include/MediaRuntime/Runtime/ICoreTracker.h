#pragma once

#include <MediaRuntime/MediaRuntimeExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

namespace Zelbor {
namespace Proc {

// The usage tracker the application hands to the runtime when it starts it. The runtime keeps it until
// it is uninitialized.
class MEDIARUNTIME_EXPORT ICoreTracker : public virtual IRefCountable
{
public:
    ~ICoreTracker() override;
};

}  // namespace Proc
}  // namespace Zelbor

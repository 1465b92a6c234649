#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Core {

// A source of events of one listener interface.
template <class Handler>
class BASERUNTIME_EXPORT EventPublisher
{
public:
    virtual void RegisterEventHandler(Handler* handler) = 0;
    virtual void UnregisterEventHandler(Handler* handler) = 0;
    virtual ~EventPublisher() = default;
};

}  // namespace Core
}  // namespace Zelbor

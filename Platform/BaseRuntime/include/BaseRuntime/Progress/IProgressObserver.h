#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {
namespace Core {

// Told when a stop of the running operation is requested (true) or withdrawn (false).
class BASERUNTIME_EXPORT IProgressObserver
{
public:
    virtual void OnStopChanged(bool stop) = 0;
    virtual ~IProgressObserver();
};

}  // namespace Core
}  // namespace Zelbor

#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// A filter could not process a frame.
class BASERUNTIME_EXPORT FilterException : public virtual ProcException
{
public:
    FilterException() = default;
    explicit FilterException(const std::string& description);
    ~FilterException() override;
};

}  // namespace Proc
}  // namespace Zelbor

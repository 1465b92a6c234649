#pragma once

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace Proc {

// Failures of the processing runtime and its effects.
class BASERUNTIME_EXPORT ProcException : public virtual Zelbor::Exception
{
public:
    ProcException() = default;
    explicit ProcException(const std::string& description);
    ~ProcException() override;
};

}  // namespace Proc
}  // namespace Zelbor

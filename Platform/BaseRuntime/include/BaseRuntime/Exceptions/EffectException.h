#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// An effect could not run on its input.
class BASERUNTIME_EXPORT EffectException : public virtual ProcException
{
public:
    EffectException() = default;
    explicit EffectException(const std::string& description);
    ~EffectException() override;
};

}  // namespace Proc
}  // namespace Zelbor

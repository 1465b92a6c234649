#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// A media container could not be written.
class BASERUNTIME_EXPORT MuxerException : public virtual ProcException
{
public:
    MuxerException() = default;
    explicit MuxerException(const std::string& description);
    ~MuxerException() override;
};

}  // namespace Proc
}  // namespace Zelbor

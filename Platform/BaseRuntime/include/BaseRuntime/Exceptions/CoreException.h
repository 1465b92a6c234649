#pragma once

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace Core {

// Failures of the runtime's core services.
class BASERUNTIME_EXPORT CoreException : public virtual Zelbor::Exception
{
public:
    CoreException() = default;
    explicit CoreException(const std::string& description);
    ~CoreException() override;
};

}  // namespace Core
}  // namespace Zelbor

#pragma once

#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

// A property tree was read as a type it does not hold, or a child is missing.
class BASERUNTIME_EXPORT PropertyException : public virtual CoreException
{
public:
    PropertyException() = default;
    explicit PropertyException(const std::string& description);
    ~PropertyException() override;
};

}  // namespace Core
}  // namespace Zelbor

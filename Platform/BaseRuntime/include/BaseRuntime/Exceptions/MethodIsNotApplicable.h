#pragma once

#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

// An operation was called on a property of a type it does not apply to.
class BASERUNTIME_EXPORT MethodIsNotApplicable : public virtual CoreException
{
public:
    MethodIsNotApplicable() = default;
    explicit MethodIsNotApplicable(const std::string& description);
    ~MethodIsNotApplicable() override;
};

}  // namespace Core
}  // namespace Zelbor

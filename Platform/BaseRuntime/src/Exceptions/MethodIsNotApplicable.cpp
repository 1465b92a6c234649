#include <BaseRuntime/Exceptions/MethodIsNotApplicable.h>

namespace Zelbor {
namespace Core {

MethodIsNotApplicable::MethodIsNotApplicable(const std::string& description)
{
    *this << TagDescription(description);
}

MethodIsNotApplicable::~MethodIsNotApplicable() = default;

}  // namespace Core
}  // namespace Zelbor

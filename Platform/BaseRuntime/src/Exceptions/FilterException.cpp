#include <BaseRuntime/Exceptions/FilterException.h>

namespace Zelbor {
namespace Proc {

FilterException::FilterException(const std::string& description)
{
    *this << TagDescription(description);
}

FilterException::~FilterException() = default;

}  // namespace Proc
}  // namespace Zelbor

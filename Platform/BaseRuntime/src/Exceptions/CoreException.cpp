#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

CoreException::CoreException(const std::string& description)
{
    *this << TagDescription(description);
}

CoreException::~CoreException() = default;

}  // namespace Core
}  // namespace Zelbor

#include <BaseRuntime/Exceptions/PropertyException.h>

namespace Zelbor {
namespace Core {

PropertyException::PropertyException(const std::string& description)
{
    *this << TagDescription(description);
}

PropertyException::~PropertyException() = default;

}  // namespace Core
}  // namespace Zelbor

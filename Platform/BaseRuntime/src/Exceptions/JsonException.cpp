/*
 * Attaches the description as TagDescription, the entry that DescribeCurrentException looks for
 * first.
 */
#include <BaseRuntime/Exceptions/JsonException.h>

namespace Zelbor {
namespace Core {

JsonException::JsonException(const std::string& description)
{
    *this << TagDescription(description);
}

JsonException::~JsonException() = default;

}  // namespace Core
}  // namespace Zelbor

#pragma once

#include <BaseRuntime/Exceptions/CoreException.h>

namespace Zelbor {
namespace Core {

// A text could not be read as the structured form expected of it.
class BASERUNTIME_EXPORT JsonException : public virtual CoreException
{
public:
    // Where and why the parser stopped.
    using TagParseError = boost::error_info<struct TagParseErrorTag, std::string>;

    JsonException() = default;
    explicit JsonException(const std::string& description);
    ~JsonException() override;
};

}  // namespace Core
}  // namespace Zelbor

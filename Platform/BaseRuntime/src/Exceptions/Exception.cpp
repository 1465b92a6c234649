#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/get_error_info.hpp>

#include <typeinfo>

namespace Zelbor {

Exception::Exception(const std::string& description)
{
    *this << TagDescription(description);
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    if (const std::string* description = boost::get_error_info<TagDescription>(*this))
        return description->c_str();
    return typeid(*this).name();
}

}  // namespace Zelbor

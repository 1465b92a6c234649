/*
 * Keeps the description of an exception as attached error info, and reads it back in what().
 */
#include <BaseRuntime/Exceptions/Exception.h>

#include <BaseRuntime/Exceptions/CallStack.h>

#include <boost/exception/get_error_info.hpp>

#include <typeinfo>

namespace Zelbor {

Exception::Exception(const std::string& description)
{
    *this << TagDescription(description);
}

Exception::~Exception() = default;

std::string to_string(const TagCallStack& stack)
{
    // Addresses recorded by CaptureCallStack are resolved only here, when the text is built.
    return '[' + boost::error_info_name(stack) + "] = " + SymbolizeCallStack(stack.value()) + '\n';
}

const char* Exception::what() const noexcept
{
    // The returned pointer refers to text held by the exception's error info, so it must not
    // outlive that.
    if (const std::string* description = boost::get_error_info<TagDescription>(*this))
        return description->c_str();
    return typeid(*this).name();
}

}  // namespace Zelbor

#pragma once

#include <BaseRuntime/Exceptions/CallStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <exception>
#include <string>
#include <type_traits>

namespace Zelbor {

// For exceptions that carry error information: attaches the current call stack as TagCallStack and
// returns the same exception, ready to be thrown. The stack is taken as raw addresses and symbolised
// when the exception's diagnostic text is made.
template <class E>
std::enable_if_t<std::is_base_of<boost::exception, E>::value, const E&> AddStack(const E& e)
{
    e << TagCallStack(CaptureCallStack());
    return e;
}

// For standard exceptions (std::logic_error, std::invalid_argument, std::runtime_error, ...): a new
// exception of the same type whose text is the old text, a line feed and the current call stack.
template <class E>
std::enable_if_t<!std::is_base_of<boost::exception, E>::value && std::is_base_of<std::exception, E>::value, E>
AddStack(const E& e)
{
    return E(std::string(e.what()) + "\n" + GetCallStack());
}

}  // namespace Zelbor

#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <boost/exception_ptr.hpp>

#include <string>

namespace Zelbor {

// The text of an error for a log line or a message: its TagDescription, else its what() text (a
// std::exception), else boost's diagnostic text (a boost::exception only), else "unknown error".
BASERUNTIME_EXPORT std::string DescribeException(const boost::exception_ptr& error);
// The same for the exception being handled; call it inside a catch block.
BASERUNTIME_EXPORT std::string DescribeCurrentException();

}  // namespace Zelbor

#include <BaseRuntime/Exceptions/CallStack.h>

#include <boost/stacktrace.hpp>

#include <sstream>

namespace Zelbor {

std::string GetCallStack()
{
    // Skip this function's own frame.
    const boost::stacktrace::stacktrace stack(1, static_cast<std::size_t>(-1));
    std::ostringstream text;
    text << stack;
    std::string result = text.str();
    if (result.empty())
        result = "<call stack unavailable>\n";
    return result;
}

}  // namespace Zelbor

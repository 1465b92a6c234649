/*
 * Runs one callable on construction and another on destruction; either may be empty.
 */
#include <BaseRuntime/Util/ScopedFunctionCall.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

namespace Zelbor {
namespace Core {

ScopedFunctionCall::ScopedFunctionCall(const std::function<void()>& onEnter, std::function<void()> onExit)
    : m_onExit(std::move(onExit))
{
    // If this throws, the object was never constructed, so its destructor and the exit call do not
    // run.
    if (onEnter)
        onEnter();
}

ScopedFunctionCall::~ScopedFunctionCall()
{
    if (!m_onExit)
        return;
    // An exception leaving a destructor would terminate the process, so it is logged instead.
    try {
        m_onExit();
    } catch (...) {
        LOG(ERROR) << "Scoped exit call failed: " << boost::current_exception_diagnostic_information(true);
    }
}

}  // namespace Core
}  // namespace Zelbor

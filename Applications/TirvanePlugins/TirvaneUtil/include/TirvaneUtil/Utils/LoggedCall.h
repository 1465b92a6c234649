#pragma once

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {

// Runs the call for a Qt event handler or slot, which nothing may leave: what it throws is logged at
// error level after the context text. Returns whether the call completed.
template <class Call>
bool LoggedCall(const char* context, Call&& call)
{
    try {
        call();
        return true;
    } catch (...) {
        LOG(ERROR) << context << ": " << boost::current_exception_diagnostic_information();
        return false;
    }
}

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception_ptr.hpp>

#include <glog/logging.h>

#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The failure of a document request that insisted while no document was open.
inline bool IsMissingDocument(const boost::exception_ptr& error)
{
    try {
        boost::rethrow_exception(error);
    } catch (const std::logic_error& logic) {
        static const std::string missing = "The WorkspaceController is not defined.";
        return std::string(logic.what()).compare(0, missing.size(), missing) == 0;
    } catch (...) {
        return false;
    }
}

// Runs the work of a slot of the adjust tool's panels, which nothing may leave: without a document the
// work is skipped quietly; any other failure is logged after the context text and handed to report (a
// function taking the boost::exception_ptr), which sends it to the window.
template <class Call, class Report>
void AdjustPanelCall(const char* during, Call&& call, Report&& report)
{
    try {
        call();
    } catch (...) {
        const boost::exception_ptr error = boost::current_exception();
        if (IsMissingDocument(error))
            return;
        LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
        report(error);
    }
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Turns a stored or currently handled exception into one line or more of text for messages.
 * DescribeException rethrows the stored one so that both paths share the handlers of
 * DescribeCurrentException.
 */
#include <BaseRuntime/Exceptions/DescribeException.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <exception>

namespace Zelbor {

std::string DescribeException(const boost::exception_ptr& error)
{
    if (!error)
        return "unknown error";
    try {
        boost::rethrow_exception(error);
    } catch (...) {
        return DescribeCurrentException();
    }
}

// Must be called while an exception is being handled; a bare throw without one ends the process.
std::string DescribeCurrentException()
{
    try {
        throw;
    } catch (const boost::exception& e) {
        // The boost handler stands first, so a class that is also a std::exception still yields
        // its attached description.
        if (const std::string* text = boost::get_error_info<TagDescription>(e))
            return *text;
        // A standard exception carried through an exception_ptr arrives wrapped as a boost::exception.
        if (const auto* standard = dynamic_cast<const std::exception*>(&e))
            return standard->what();
        return boost::diagnostic_information(e);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace Zelbor

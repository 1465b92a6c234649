/*
 * Throws six kinds of exception with an error code, a level and a call stack attached, and checks
 * that all of it is still there when they are caught as their common base. A table pairs each
 * message with a closure that throws; the loop runs the closures and compares what was caught with
 * the table's row. The closures can be run again, so two last checks throw from the same table to
 * catch by the concrete type and by a wider base.
 */
#include <EditCore/Exceptions/DovizIdedShapeInfoBadCast.h>
#include <EditCore/Exceptions/DownloadExceptionTirvane.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using Testing::CatchAs;

// Each exception of the core is thrown the way the core throws it and caught as a DovizIdedException
// with everything it carries.
TEST(ExceptionsTest, EveryExceptionOfTheCoreCarriesCodeLevelAndStack)
{
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        DovizIdedError code;
    };
    // The generic parameter keeps the concrete type, so the closure stores and copies that type
    // and not a base sliced from it.
    const auto thrower = [](auto exception, DovizIdedError code) {
        return [exception, code] {
            BOOST_THROW_EXCEPTION(AddStack(exception)
                                  << TagDovizIdedErrorCode(code) << TagLevelID(MessageLevelError));
        };
    };
    const std::vector<Case> cases = {
        {"core", thrower(DovizIdedException("core"), NotEnoughMemory), NotEnoughMemory},
        {"open", thrower(OpenExceptionTirvane("open"), OpenFileError), OpenFileError},
        {"io", thrower(IOExceptionTirvane("io"), PermissionDenied), PermissionDenied},
        {"save", thrower(SaveFileExceptionTirvane("save"), CannotSaveFile), CannotSaveFile},
        {"download", thrower(DownloadExceptionTirvane("download"), ConnectionLost), ConnectionLost},
        {"shape", thrower(DovizIdedShapeInfoBadCast("shape"), TempFolderErrorWithDialog),
         TempFolderErrorWithDialog},
    };
    for (const Case& c : cases) {
        const DovizIdedException e = CatchAs<DovizIdedException>(c.raise);
        EXPECT_EQ(std::string(e.what()), c.name);
        // get_error_info gives null for a missing tag; the ASSERT ends the test before the next
        // line dereferences it.
        ASSERT_TRUE(boost::get_error_info<TagDovizIdedErrorCode>(e)) << c.name;
        EXPECT_EQ(*boost::get_error_info<TagDovizIdedErrorCode>(e), c.code) << c.name;
        ASSERT_TRUE(boost::get_error_info<TagLevelID>(e)) << c.name;
        EXPECT_EQ(*boost::get_error_info<TagLevelID>(e), MessageLevelError);
        ASSERT_TRUE(boost::get_error_info<TagCallStack>(e)) << c.name;
        EXPECT_FALSE(boost::get_error_info<TagCallStack>(e)->empty());
    }
    // The indices follow the table's order: 5 is "shape" and 1 is "open". A row put before them
    // changes what is tested here.
    EXPECT_THROW(cases[5].raise(), DovizIdedShapeInfoBadCast);
    EXPECT_THROW(cases[1].raise(), Zelbor::Exception);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <Reporting/ReportingExport.h>

#include <string>

namespace Zelbor {
namespace Tracking {

// Names of the application's general events.
class REPORTING_EXPORT GeneralZelborTracker
{
public:
    GeneralZelborTracker() = delete;

    static const std::string APP_FIRST_START;
    static const std::string APP_EVERY_START;
    static const std::string APP_FAILED;
    static const std::string APP_EXIT;
};

}  // namespace Tracking
}  // namespace Zelbor

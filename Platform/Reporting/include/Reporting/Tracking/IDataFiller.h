#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IApplicationTracker.h>

namespace Zelbor {
namespace Tracking {

// Writes its keys into an event's parameters by assignment, so an existing key is overwritten.
class REPORTING_EXPORT IDataFiller
{
public:
    virtual void appendParams(ParamListString& parameters) = 0;
    virtual ~IDataFiller();
};

}  // namespace Tracking
}  // namespace Zelbor

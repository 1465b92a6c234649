#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IDataFiller.h>

namespace Zelbor {
namespace Tracking {
namespace Fillers {

// A coarse description of the computer: operating system, processor architecture and core count.
// No identifier of the machine or the user is collected.
class REPORTING_EXPORT WorkStationFeaturesFiller : public IDataFiller
{
public:
    static const std::string KEY_OS_NAME;
    static const std::string KEY_OS_VERSION;
    static const std::string KEY_CPU_ARCHITECTURE;
    static const std::string KEY_CPU_CORES;

    void appendParams(ParamListString& parameters) override;
};

}  // namespace Fillers
}  // namespace Tracking
}  // namespace Zelbor

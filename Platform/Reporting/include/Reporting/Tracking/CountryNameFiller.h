#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IDataFiller.h>

#include <string>

namespace Zelbor {
namespace Tracking {
namespace Fillers {

// Writes "COUNTRY_NAME": the English name of the country of the system locale.
class REPORTING_EXPORT CountryNameFiller : public IDataFiller
{
public:
    static const std::string KEY;

    void appendParams(ParamListString& parameters) override;
};

}  // namespace Fillers
}  // namespace Tracking
}  // namespace Zelbor

#pragma once

#include <Reporting/ReportingExport.h>
#include <Reporting/Tracking/IDataFiller.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace Tracking {
namespace Fillers {

// Writes "APP_LANGUAGE": what the function it holds returns (the interface locale); nothing without one.
class REPORTING_EXPORT AppLanguageFiller : public IDataFiller
{
public:
    static const std::string KEY;

    explicit AppLanguageFiller(std::function<std::string()> language = {});
    void appendParams(ParamListString& parameters) override;

private:
    std::function<std::string()> m_language;
};

}  // namespace Fillers
}  // namespace Tracking
}  // namespace Zelbor

/*
 * Asks the stored function again on each appendParams, so a changed answer reaches the next event.
 */
#include <Reporting/Tracking/AppLanguageFiller.h>

#include <utility>

namespace Zelbor {
namespace Tracking {
namespace Fillers {

const std::string AppLanguageFiller::KEY = "APP_LANGUAGE";

AppLanguageFiller::AppLanguageFiller(std::function<std::string()> language) : m_language(std::move(language))
{
}

void AppLanguageFiller::appendParams(ParamListString& parameters)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (m_language)
        parameters[KEY] = m_language();
}

}  // namespace Fillers
}  // namespace Tracking
}  // namespace Zelbor

/*
 * Looks the country up anew on each call, from the system locale rather than the one set with
 * QLocale::setDefault.
 */
#include <Reporting/Tracking/CountryNameFiller.h>

#include <QLocale>

namespace Zelbor {
namespace Tracking {
namespace Fillers {

const std::string CountryNameFiller::KEY = "COUNTRY_NAME";

void CountryNameFiller::appendParams(ParamListString& parameters)
{
    parameters[KEY] = QLocale::countryToString(QLocale::system().country()).toStdString();
}

}  // namespace Fillers
}  // namespace Tracking
}  // namespace Zelbor

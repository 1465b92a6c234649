/*
 * Writes the operating system's name and version, the CPU architecture and the hardware thread
 * count as strings into a parameter map, replacing values already stored under those four keys.
 */
#include <Reporting/Tracking/WorkStationFeaturesFiller.h>

#include <QString>
#include <QSysInfo>

#include <thread>

namespace Zelbor {
namespace Tracking {
namespace Fillers {

const std::string WorkStationFeaturesFiller::KEY_OS_NAME = "OS_NAME";
const std::string WorkStationFeaturesFiller::KEY_OS_VERSION = "OS_VERSION";
const std::string WorkStationFeaturesFiller::KEY_CPU_ARCHITECTURE = "CPU_ARCHITECTURE";
const std::string WorkStationFeaturesFiller::KEY_CPU_CORES = "CPU_CORES";

void WorkStationFeaturesFiller::appendParams(ParamListString& parameters)
{
    parameters[KEY_OS_NAME] = QSysInfo::productType().toStdString();
    parameters[KEY_OS_VERSION] = QSysInfo::productVersion().toStdString();
    parameters[KEY_CPU_ARCHITECTURE] = QSysInfo::currentCpuArchitecture().toStdString();
    // Counts logical threads, not physical cores; the standard library returns 0 when it cannot
    // tell.
    parameters[KEY_CPU_CORES] = std::to_string(std::thread::hardware_concurrency());
}

}  // namespace Fillers
}  // namespace Tracking
}  // namespace Zelbor

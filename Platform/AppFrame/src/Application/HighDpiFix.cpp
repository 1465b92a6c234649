/*
 * Sets Qt's high-DPI options, which must happen before the application object exists; a later call
 * logs a warning and changes nothing.
 */
#include <AppFrame/Application/HighDpiFix.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace Zelbor {
namespace App {

void HighDpiFix()
{
    if (QCoreApplication::instance()) {
        LOG(WARNING) << "The high-DPI settings must be made before the application object exists";
        return;
    }
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    // Rounds up only from .75: a factor of 1.5 becomes 1, and 1.75 becomes 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

}  // namespace App
}  // namespace Zelbor

/*
 * Splits one semicolon-separated string into the list of module names, keeping its order and
 * building a new list at each call.
 */
#include <TirvaneUtil/Utils/ModuleNames.h>

#include <QString>
#include <QStringList>

namespace Zelbor {
namespace Tirvane {
namespace Configuration {

namespace {

// The literals join into one string, so each line but the last must end with a semicolon: without
// it StdDialogs and QtBridge would merge into one name. Empty parts are kept, so a trailing
// semicolon would add an empty name.
const QString moduleNames = QStringLiteral(
    "AboutWindow;Application;ActionTools;AppCustomizing;MailSignupDialog;Corvine;Panelkit;StdDialogs;"
    "QtBridge;VersionWatch;Tirvane;TirvaneDrawingTools;TirvanePresetsUtil;TirvaneUI;TirvaneUtil;"
    "ShareSignIn;qt;TirvaneAdjust;TirvaneRetouch;TirvaneObjectRemove;TirvaneCrop;TirvaneBackgroundRemove;"
    "TirvaneText;TirvaneBorder;TirvaneDenoise;TirvaneAutoRestorer;TirvaneCopyPaste;TirvaneRotate;"
    "TirvaneEffects;TirvaneResize;TirvaneCollage");

}  // namespace

std::list<std::string> GetModuleNames()
{
    std::list<std::string> names;
    for (const QString& name : moduleNames.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive))
        names.push_back(name.toStdString());
    return names;
}

}  // namespace Configuration
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Fetches the application's settings manager once, at construction, and names objects by their
 * run-time class: metaObject is virtual, so a base pointer still gives the derived class's name.
 */
#include <TirvaneUtil/Utils/Restorable.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QMetaObject>
#include <QObject>

namespace Zelbor {
namespace Tirvane {

Restorable::Restorable() : m_settingsManager(GetApplication().GetSettingsManager()) {}

Restorable::~Restorable() = default;

std::string Restorable::className(const QObject* object) const
{
    return object->metaObject()->className();
}

}  // namespace Tirvane
}  // namespace Zelbor

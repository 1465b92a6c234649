#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/IRestorable.h>

#include <memory>
#include <string>

class QObject;

namespace Zelbor {
namespace App {
class ISettingsManager;
}  // namespace App

namespace Tirvane {

// The base of widgets that keep their state in the application's preferences store between runs. It holds
// the store of the running application for its lifetime; subclasses build their keys with
// RudidUtil::Settings::Name and their own class name as the prefix, and decide when they load (as a rule
// at the end of their constructor) and when they save (in their destructor or when they close).
class TIRVANEUTIL_EXPORT Restorable : public IRestorable
{
public:
    // Takes the preferences store of the running application; Core::CoreException when none runs.
    Restorable();
    ~Restorable() override;

    // The fully qualified class name of the object's meta-object ("Zelbor::Tirvane::SaveDialog").
    std::string className(const QObject* object) const;

protected:
    std::shared_ptr<App::ISettingsManager> m_settingsManager;
};

}  // namespace Tirvane
}  // namespace Zelbor

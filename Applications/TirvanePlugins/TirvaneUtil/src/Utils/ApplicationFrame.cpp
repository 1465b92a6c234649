/*
 * Looks up the running application object as the frame's own type, with one function that may
 * return null and one that throws instead.
 */
#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <QCoreApplication>

namespace Zelbor {
namespace Tirvane {

App::Application* FindApplication()
{
    // The cast also gives null for a null instance or an application of another class.
    return qobject_cast<App::Application*>(QCoreApplication::instance());
}

App::Application& GetApplication()
{
    auto* application = FindApplication();
    if (!application)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("No application object runs")));
    return *application;
}

}  // namespace Tirvane
}  // namespace Zelbor

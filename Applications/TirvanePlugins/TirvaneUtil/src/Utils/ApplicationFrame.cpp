#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <QCoreApplication>

namespace Zelbor {
namespace Tirvane {

App::Application& GetApplication()
{
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    if (!application)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("No application object runs")));
    return *application;
}

}  // namespace Tirvane
}  // namespace Zelbor

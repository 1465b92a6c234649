#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace App {
class Application;
}  // namespace App

namespace Tirvane {

// The running application object of the application frame, through which windows, panels and services
// reach the preferences stores, the edition's customization, the links, the look and feel and the main
// window. Throws Core::CoreException when the process runs no such object.
TIRVANEUTIL_EXPORT App::Application& GetApplication();
// The same object, or nullptr when the process runs none (tests, tools without the frame).
TIRVANEUTIL_EXPORT App::Application* FindApplication();

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

namespace Zelbor {
namespace App {
class Application;
}  // namespace App

namespace Testing {

// The application object every test of the library runs with (a QApplication).
App::Application& TestApplication();

}  // namespace Testing
}  // namespace Zelbor

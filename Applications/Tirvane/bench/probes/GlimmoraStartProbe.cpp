// The program's start function with its runtime plug-ins; quits at the main window's first paint.
#include "FirstPaintProbe.h"

#include <Tirvane/UI/MainWindow.h>
#include <Tirvane/Engine/StartUp.h>

#include <BaseRuntime/Logging/Logging.h>

#include <glog/logging.h>

int main(int argc, char* argv[])
{
    google::InitGoogleLogging(argv[0]);
    Zelbor::Logging::ResetLogLevelToEnvironment();
    Zelbor::Tirvane::StartUpParts parts = Zelbor::Tirvane::DefaultStartUpParts();
    parts.createMainWindow = [] {
        auto window = std::make_unique<Zelbor::Tirvane::MainWindow>();
        window->installEventFilter(new Zelbor::Bench::FirstPaintProbe(window.get()));
        return window;
    };
    return Zelbor::Tirvane::RunGlimmora(argc, argv, parts);
}

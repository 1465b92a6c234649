// The program's start function up to its application object: reports when `main` was entered and when the
// application object stood ready, then ends the process there, before the mediator and the main window.
#include "ApplicationCreatedProbe.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/StartUp.h>

#include <BaseRuntime/Logging/Logging.h>

#include <glog/logging.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    const long long entered = Zelbor::Bench::SteadyNanoseconds();
    google::InitGoogleLogging(argv[0]);
    Zelbor::Logging::ResetLogLevelToEnvironment();
    Zelbor::Tirvane::StartUpParts parts = Zelbor::Tirvane::DefaultStartUpParts();
    const auto createApplication = parts.createApplication;
    parts.createApplication = [createApplication, entered](int& count, char** arguments) {
        auto application = createApplication(count, arguments);
        Zelbor::Bench::ReportApplicationCreated(entered);
        // The rest of the start is not measured here; the process ends without unwinding it.
        std::_Exit(0);
        return application;
    };
    return Zelbor::Tirvane::RunGlimmora(argc, argv, parts);
}

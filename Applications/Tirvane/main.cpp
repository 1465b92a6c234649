/*
 * Sets up logging, takes the log level from the environment, runs the application and ends the
 * process with that run's status.
 */
#include <Tirvane/Engine/StartUp.h>

#include <BaseRuntime/Logging/Logging.h>

#include <glog/logging.h>

int main(int argc, char* argv[])
{
    google::InitGoogleLogging(argv[0]);
    Zelbor::Logging::ResetLogLevelToEnvironment();
    const int status = Zelbor::Tirvane::RunGlimmora(argc, argv, Zelbor::Tirvane::DefaultStartUpParts());
    Zelbor::Tirvane::EndGlimmoraProcess(status);
}

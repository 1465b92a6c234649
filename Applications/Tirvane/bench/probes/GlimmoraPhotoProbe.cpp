// The program's start function with the photo named on the command line; quits when the editing view
// first paints the photo.
#include "PhotoShownProbe.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/StartUp.h>

#include <TirvaneUtil/UI/CanvasItem.h>

#include <BaseRuntime/Logging/Logging.h>

#include <QApplication>

#include <glog/logging.h>

int main(int argc, char* argv[])
{
    google::InitGoogleLogging(argv[0]);
    Zelbor::Logging::ResetLogLevelToEnvironment();
    Zelbor::Tirvane::StartUpParts parts = Zelbor::Tirvane::DefaultStartUpParts();
    const auto createApplication = parts.createApplication;
    parts.createApplication = [createApplication](int& count, char** arguments) {
        auto application = createApplication(count, arguments);
        application->installEventFilter(new Zelbor::Bench::PhotoShownProbe(
            [](const QGraphicsPixmapItem& item) {
                return dynamic_cast<const Zelbor::Tirvane::CanvasItem*>(&item) != nullptr;
            },
            application.get()));
        return application;
    };
    return Zelbor::Tirvane::RunGlimmora(argc, argv, parts);
}

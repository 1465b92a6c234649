// The program's start function with the photo named on the command line; quits when the editing view
// first paints the photo: the early screen-size picture of the opening file or the document's canvas,
// whichever the user sees first.
#include "PhotoShownProbe.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/StartUp.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <BaseRuntime/Logging/Logging.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>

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
                if (dynamic_cast<const Zelbor::Tirvane::CanvasItem*>(&item) != nullptr)
                    return true;
                const QGraphicsScene* scene = item.scene();
                if (scene == nullptr)
                    return false;
                for (const QGraphicsView* view : scene->views()) {
                    const auto* workspace = qobject_cast<const Zelbor::Tirvane::WorkspaceView*>(view);
                    if (workspace != nullptr && workspace->IsShowingOpeningPreview())
                        return true;
                }
                return false;
            },
            application.get()));
        return application;
    };
    return Zelbor::Tirvane::RunGlimmora(argc, argv, parts);
}

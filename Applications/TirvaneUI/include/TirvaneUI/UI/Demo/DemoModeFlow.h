#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class ActionsAfterWork;
class DemoModeController;
class IBandVisibleController;
class IWorkspaceController;
class WorkspaceWindow;

// The editing window's tour. Its start waits for the step a tool's work renders, puts the open document
// aside as its session holds it (pushWorkspaceController), hides the film strip and runs the demo
// (DemoModeController) over the demo photo. Its end shows the congratulations after the last step, brings
// the document back (popWorkspaceController) or, when there was none, leaves the demo photo open as an
// ordinary document without the demo's changes, shows the film strip as it was and reports how the tour
// ended. The window makes one (a child) and relays its signals as its own. Interface thread only.
class TIRVANEUI_EXPORT DemoModeFlow : public QObject
{
    Q_OBJECT

public:
    // The window shows the tour; its queue keeps the start for the end of a tool's work.
    DemoModeFlow(WorkspaceWindow* window, ActionsAfterWork* afterWork);
    ~DemoModeFlow() override;

    // Starts the tour, at once or once the running work has ended; a tour that runs starts over.
    void Start();
    // Takes the running tour away without its end: nothing comes back (the window goes).
    void Stop();

    // Whether the document is the demo photo the tour opened: its changes are the tour's own, never the
    // user's, and it goes without the question, also once news of the tour's change lands late.
    bool IsDemoDocument(const std::shared_ptr<IWorkspaceController>& document) const;
    // Whether the tour is putting the open document aside: its session keeps its changes and brings them
    // back, so it goes without the question.
    bool IsPuttingDocumentAside() const { return m_puttingAside; }

signals:
    // The open document goes for the tour or for the document that ends it: whatever the window knew of its
    // unsaved changes is forgotten, so that it goes without the question.
    void documentLeaves();
    void pushWorkspaceController();
    void popWorkspaceController();
    void openImage(const QPixmap& pixmap);
    void getBandVisibleController(IBandVisibleController*& controller);
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);

private:
    void End(bool parked, bool leftEarly);
    IBandVisibleController* BandVisibleController();

    QPointer<WorkspaceWindow> m_window;
    QPointer<ActionsAfterWork> m_afterWork;
    QPointer<DemoModeController> m_demoController;
    // The demo photo of the last tour, for as long as it is open.
    std::weak_ptr<IWorkspaceController> m_demoDocument;
    bool m_puttingAside = false;
};

}  // namespace Tirvane
}  // namespace Zelbor

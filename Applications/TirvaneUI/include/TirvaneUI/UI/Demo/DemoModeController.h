#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <memory>

class QFrame;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class WorkspaceWindow;

// One run of the demo: opens the demo photo as the current document and shows, on the editing window, a
// small panel whose Skip button leaves the demo early and whose Finish button completes it. The window
// that created the controller deletes it once deactivateDemoMode arrives. Interface thread only.
class TIRVANEUI_EXPORT DemoModeController : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    // The photo is opened before the constructor returns; a photo that cannot be read opens nothing. This
    // form leaves the view as it is.
    DemoModeController(QWidget* view, WorkspaceWindow* window, const QString& photoPath);
    ~DemoModeController() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

signals:
    void openImage(const QPixmap& pixmap);
    // The demo ends; true when the user left it early.
    void deactivateDemoMode(bool leftEarly);

private:
    void End(bool leftEarly);

    QPointer<QFrame> m_panel;
};

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/UI/Controls/WidgetWithArrowBase.h>
#include <TirvaneUtil/UI/WindowDimmer/WindowDimmerFrame.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace Zelbor {
namespace Tirvane {

class DemoWidget;
class WorkspaceWindow;

// One run of the demo: opens the demo photo as the current document, dims the editing window except the
// view and the current step's control, frames that control, and shows the step panel next to the step's
// anchor. Some steps click controls for the user; the second enhances the demo photo automatically, once.
// The window that created the controller deletes it once deactivateDemoMode arrives. Interface thread
// only.
class TIRVANEUI_EXPORT DemoModeController : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    struct StepSettings
    {
        QString highlightName;
        QString anchorName;
        WidgetWithArrowBase::PositionSettings positions;
        bool showGif = false;
        QString startClick;
        QString finishClick;
        QString margins;
    };

    // The steps are read from the embedded configuration (Core::JsonException when it is malformed); the
    // photo is opened before the constructor returns (a photo that cannot be read opens nothing) and the
    // first step is set up.
    DemoModeController(QWidget* view, WorkspaceWindow* window, const QString& photoPath);
    ~DemoModeController() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // The document the demo photo became; empty when the photo could not be opened.
    std::weak_ptr<IWorkspaceController> GetDemoDocument() const { return m_demoDocument; }

    // The steps of a configuration's "config" object; Core::JsonException when "items" is missing or a
    // step lacks its anchor or a position.
    static std::vector<StepSettings> ReadSteps(const std::string& folder, const std::string& file);
    // The OR of the "|"-separated position names of text.
    static int ParsePosition(const QString& text);

signals:
    void openImage(const QPixmap& pixmap);
    // The demo ends; true when the user left it before its last step.
    void deactivateDemoMode(bool leftEarly);
    void getWorkspaceController(std::weak_ptr<IWorkspaceController>& controller);

public slots:
    void OnFinishAction(bool continueDemoMode, bool goForward);

private:
    void ConfigureTip();
    void PreConfigureTip();
    void EnhanceDemoPhoto();
    void Click(const QString& name);
    std::shared_ptr<IWorkspaceController> CurrentDocument();

    int m_currentStep = 0;
    const std::vector<StepSettings> m_steps;
    QPointer<WorkspaceWindow> m_window;
    WindowDimmerFrame::WidgetsConfig m_widgets;
    QPointer<QWidget> m_view;
    bool m_autoEnhancePending = true;
    DemoWidget* m_panel = nullptr;
    QPointer<WindowDimmerFrame> m_overlay;
    // The document the demo photo became; the automatic enhancement touches no other.
    std::weak_ptr<IWorkspaceController> m_demoDocument;
};

}  // namespace Tirvane
}  // namespace Zelbor

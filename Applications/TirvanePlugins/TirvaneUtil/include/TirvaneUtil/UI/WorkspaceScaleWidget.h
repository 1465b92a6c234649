#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QFrame>

#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class CustomComboBox;
class IScalableView;

// The designer-style form of the zoom panel.
struct TIRVANEUTIL_EXPORT Ui_WorkspaceScaleWidget
{
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* slideShowFrame = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    CustomComboBox* timeComboBox = nullptr;
    QToolButton* slideShowButton = nullptr;
    QToolButton* fullScreenButton = nullptr;
    QFrame* scaleFrame = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QToolButton* fitSizeButton = nullptr;
    QToolButton* originalSizeButton = nullptr;
    QToolButton* invisibleScaleBtn = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QSlider* scaleSlider = nullptr;
    QToolButton* zoomInButton = nullptr;
    QLabel* zoomLabel = nullptr;
    QToolButton* activateDragModeButton = nullptr;

    void setupUi(QFrame* frame);
    void retranslateUi(QFrame* frame);
};

// The zoom strip of the editing window: fit, actual size, zoom out and in around a 5 to 1000 percent
// slider, the percentage, and the hand-mode toggle (fullscreen and slideshow stay hidden until made
// available). It drives a scalable view and follows every scale change of it, labels an outside info
// button with the image size, keeps or gives up the zoom mode when the document's frame size changes
// (a transpose keeps it), announces hand mode on the bus and reports usage statistics. It listens to
// one document at a time and never outlives its registration.
class TIRVANEUTIL_EXPORT WorkspaceScaleWidget : public QFrame,
                                                public DrawerEventHandlerUI,
                                                public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    enum State
    {
        Custom = 0,
        Current = 1,
        Fit = 2,
        ActualSize = 3,
        FitNoIncrease = 4,
    };

    explicit WorkspaceScaleWidget(QWidget* parent = nullptr);
    ~WorkspaceScaleWidget() override;

    void SetView(IScalableView* view);
    void SetState(State state);
    void SaveState();
    void RestoreState();
    void SetPanelsEnabled(bool enabled);
    void SetInfoButton(QAbstractButton* button);
    void SetAvailabilityFullScreen(bool available);
    void SetCheckedFullScreenButton(bool checked);
    void SetSlideShowDelay(const std::vector<int>& delays);
    void OnScaleChanged(double percent);
    void TrackScaleStatParam(const std::string& source);
    void TrackFullScreenParam(const std::string& launchMode);

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    const Ui_WorkspaceScaleWidget& Form() const { return *m_ui; }

signals:
    void dragModeActivated(bool active);
    void trackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void fullscreenModeActivated(bool active);
    void slideshowModeActivated(bool active, int delayMs);

public slots:
    void OnHotkeyApplied(const QString& name);

protected:
    void changeEvent(QEvent* event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;

private:
    struct Private;
    void UnregisterFromDocument();
    // Whether the whole photo shows in the view at its actual size.
    bool ImageFitsView() const;

    std::unique_ptr<Ui_WorkspaceScaleWidget> m_ui;
    std::unique_ptr<Private> m_state;
};

}  // namespace Tirvane
}  // namespace Zelbor

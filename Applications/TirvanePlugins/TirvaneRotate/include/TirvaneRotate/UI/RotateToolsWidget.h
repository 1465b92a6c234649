#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <TirvaneUtil/UI/DropDownTip.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetBase.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class ToolActivator;

namespace TirvaneRotate {

class Ui_RotateToolsWidget;

// The rotate tool's panel: quarter turns and flips as one step each, the straighten slider (a live
// stroke of the rotate package while it is held), the level tool and automatic levelling. It keeps the
// slider at the document's straighten angle and shows the angle in a tip over the image.
class TIRVANEROTATE_EXPORT RotateToolsWidget : public QWidget,
                                               public DrawerEventHandlerUI,
                                               public ToolWidget,
                                               public virtual IWorkspaceUser,
                                               public virtual IToolTipProvider
{
    Q_OBJECT

public:
    enum ButtonType
    {
        VerticalFlip = 0,
        HorizontalFlip = 1,
        RotateAnticlockwise = 2,
        RotateClockwise = 3,
    };

    // The angle tip over the view.
    class AngleTip : public InfoTipWidgetBase
    {
    public:
        AngleTip(IToolTipProvider* provider, QWidget* parent);
        // Shows the tip, or, while it shows, its text anew; the close delay starts again.
        void ShowAngle();
    };

    RotateToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~RotateToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    QString GetDescription() const override;
    std::string GetSettingsName() const override;

    // The straighten angle the document has: that of its rotate package, 0 without one.
    double GetCurrentAngle() const;
    AngleTip* GetAngleTip() const { return m_angleTip.data(); }
    DropDownTip* GetMessageTip() const { return m_messageTip.data(); }

signals:
    void rotateStarted(bool started);
    void setWorkspaceFocus(bool focus);
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnRequestToolChange();
    void OnCurrentToolsChanged(int index);
    void OnRotateRequested(double value, bool isAutoHorizonApplied = false);
    void OnPresetChange();
    void OnAutoAlignButtonClicked();

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnButtonClicked(ButtonType type);
    void OnStraightenSliderPressed();
    void OnStraightenSliderValueChanged(double angle);
    void OnStraightenSliderReleased();
    void OnStraightenToolToggled(bool checked);
    void OnStraightenToolActivated(bool on);
    void OnStraightenValueImpl(double angle, bool fromRequest, bool automatic);
    void OnStraightenSliderReleasedImpl();
    void AutoAlign();
    void HideAngleTip();
    void ShowMessage(const char* text);
    void ActivateRotateMode();
    void UnregisterFromDocument();

    std::unique_ptr<Ui_RotateToolsWidget> m_ui;
    QPointer<ToolActivator> m_levelActivator;
    QPointer<ToolActivator> m_rotateActivator;
    QPointer<AngleTip> m_angleTip;
    QPointer<DropDownTip> m_messageTip;
    bool m_strokeOpen = false;
    std::weak_ptr<IWorkspaceController> m_listenedDocument;
};

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor

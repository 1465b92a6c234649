#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QWidget>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

namespace TirvaneAdjust {

class Ui_AdjustToolsWidget;

// The adjust tool's panel: the selection tools that limit an adjustment to an area and the twelve
// adjustment sliders, with Reset. It computes nothing itself: it chooses the package the next change
// belongs to and hands it to the paint modes' settings painters, binds the sliders to the document and
// reads them back from every frame of it (so undo and redo move them), returns the tool to its default
// mode when a frame holds no selection of a selection mode, resets the adjustments to the frame before
// they began, and asks before a tool change throws a selection away. The automatic adjustment and HDR
// lighting render the whole photo off the interface thread, one at a time; the sliders show their step
// once the work has ended. Nothing leaves its slots: without a document they do nothing, other failures go
// out over THROW.
class TIRVANEADJUST_EXPORT AdjustToolsWidget
    : public QWidget,
      public DrawerEventHandlerUI,
      public ToolWidget,
      public virtual IWorkspaceUser,
      public virtual IToolTipProvider,
      public Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>
{
    Q_OBJECT

public:
    explicit AdjustToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdjustToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // "Need double click" for the slider tip, whose do-not-show-again state is kept under
    // "doubleClickInfoTip".
    QString GetDescription() const override;
    std::string GetSettingsName() const override;

    // The package the next change belongs to.
    const std::string& GetPackageName() const;

    // The automatic adjustment, run by a click of the AutoAdjust button once its models are there: the
    // neural adjuster's six values for the current picture become one step of the adjust package, which
    // the sliders then show. The estimate and the render run on the panel's work and the call returns at
    // once; while the work runs it starts nothing. A failure of the estimate goes out over THROW as
    // "NEUROADJUST_ERROR" once the work has ended.
    void OnAutoAdjustButtonClicked();
    // Where the automatic adjustment and HDR lighting render, off the interface thread.
    DocumentWork& GetWork() const;

signals:
    void setWorkspaceFocus(bool focus);
    void rectRadiusChanged(int radius);
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnResetClicked();
    void OnCurrentToolsChanged(int index);
    void OnRequestToolChange(RequestResponse& requestResponse);
    void OnResetToDisabled();
    void OnShowSliderInfoTipWidget();
    // Work on the document began or ended (CORE_DRAWER_LOCK): meanwhile the panel does not ask the
    // document about its frames, which it would answer only once the work has ended.
    void OnCoreDrawerLock(bool locked);

protected:
    void changeEvent(QEvent* event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override;

private:
    class Impl;

    void SetupUI();
    void InitializeEffectWidgets(const std::weak_ptr<IWorkspaceController>& controller);
    // True while the sliders are as the last initialisation without a document left them.
    bool SlidersAsInitializedWithoutDocument() const;
    void RegisterPaintModes();
    void FollowFrame(const DrawerEventFrame& event);
    // A new document leaves the editing window's paint tool without a mode, and the panel may have been
    // made after the tool was activated: while shown, a slider change needs one of the adjust modes.
    void EnsureAdjustMode();
    // The neural features' set-up and hooks: the download state of their buttons, the HDR-lighting
    // strip's package hooks, its errors, and the automatic-adjustment click.
    void SetupNeuralFeatures();
    // The editing window's paint tool; null once it is gone.
    std::shared_ptr<IPaintTool> PaintTool() const;
    // Runs a slot's work: without a document it is skipped, another failure is logged and sent as a throw.
    template <class Call>
    void Guarded(const char* during, Call&& call);

    Ui_AdjustToolsWidget* m_ui;
    Impl* m_impl;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImageLibraryWidget.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/RejectableTabWidget.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <FormatInfo/Serialization/ISerializable.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Statistics/ParamListString.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QColor>
#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QAction;

namespace Zelbor {
namespace Proc {
struct Color;
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneBackgroundRemove {

class Ui_EraseBackgroundToolsWidget;
class EdgeStep;
class PanelGuide;
class PanelPaintModes;
class PanelPart;
class RemoveStep;
class SelectStep;
class StepMachine;

// The background-removal tool's panel. It leads the user through three pages: "1. Select the object"
// (object and background brushes, selection eraser, magnetic lasso, automatic segmentation), "2. Adjust
// edges" (mask brushes and the refine-edge brush) and "3. Remove background" (transparency, a colour, an
// image file or a library image, the edge sliders, Apply and Reset). It hands its buttons to the
// paint-mode registry with the brush and painter settings of each mode, and talks to its drawing tools
// over the bus.
class TIRVANEBACKGROUNDREMOVE_EXPORT EraseBackgroundToolsWidget
    : public QWidget,
      public DrawerEventHandlerUI,
      public ToolWidget,
      public Restorable,
      public Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>,
      public virtual IWorkspaceUser,
      public virtual IToolTipProvider,
      public virtual RudidUtil::ISerializable
{
    Q_OBJECT

public:
    // The step, equal to the page index.
    enum StepMode
    {
        Select = 0,
        AdjustEdges = 1,
        RemoveBackground = 2,
    };

    EraseBackgroundToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~EraseBackgroundToolsWidget() override;

    static const std::string CLASS_ID;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // The content of the step tips.
    QString GetAnimationPath() const override;
    QString GetDescription() const override;
    std::string GetSettingsName() const override;
    std::pair<QString, QString> GetLearnMoreUrl() const override;

    // The panel's part of a saved project.
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    void LoadSettings() override;
    void SaveSettings() const override;

    // The button that opens the tip of that name.
    QAbstractButton* GetTipButton(const std::string& tip) const;
    bool UseDefaultTipButton(const std::string& tip) const;

    // Back button and caption of the page shown.
    void UpdateState();

    Ui_EraseBackgroundToolsWidget& Ui() const { return *m_ui; }
    QAction* HelpAction() const;
    bool IsAutoSegmentationPending() const;
    void SetAutoSegmentationPending(bool pending);

    // The step-1 selection kept when the user goes on to step 2, and the tips of the pages.
    class SelectStepSettings;
    class TooltipController;

    // The step machine. The document is the source of truth: the step is read back from it (2 while it
    // holds a removal, 1 while its latest step is this tool's prepared edge mask, else 0).
    StepMode GetCurrentStepMode() const;
    bool IsBackgroundRemoved() const;
    bool IsEdgeAdjusted() const;
    // The page shown.
    int Step() const;
    // -2 while an automatic segmentation is pending, else the selection tab (0 brush, 1 lasso).
    int SelectionType() const;
    // Shows the step the document (or the tool's activation) requires, without re-applying anything.
    void ActivateStep(StepMode mode);
    // The snapshot of the step-1 selection kept when step 2 was entered; null when none is held.
    const SelectStepSettings* GetSelectStepSettings() const;
    void SetSelectStepSettings(std::unique_ptr<SelectStepSettings> settings);
    // A background image chosen with its source: applied unless it is already the background.
    void ReplaceBackgroundImageImpl(const QString& path, ImageLibraryWidget::ImageSource source);
    // The parameters of the statistics events: of the step shown, and of a step the user finished.
    DovizIded::ParamListString GetParamStatisticForStep() const;
    DovizIded::ParamListString GetParamStatisticForApply(StepMode step) const;
    // "<page>_<tab>" of the page and selection tab shown (the tab is 0 off page 0).
    std::string GetTooltipIndex() const;
    // The hint name a tip's button reports; empty for a tip without one.
    static std::string GetStatisticID(const std::string& tip);
    TooltipController& Tips() const;
    // The reset event, with the step shown (or the parameters given), to every statistics handler of the
    // panel.
    void SendResetStatistics();
    void SendResetStatistics(const DovizIded::ParamListString& parameters);

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);
    void copyEnabled(MenuActionType actions);
    void copyFrameToClipboard(const SP<const Proc::IDataVideo>& frame);
    void setWorkspaceFocus(bool focus);
    void setPadColor(QColor color);
    void resetLasso();
    void updateContours();
    void drawingToolReady();
    void addAction(QAction* action);
    void removeAction(QAction* action);
    void setSmoothContours(int level);
    void setSmoothContoursFinished();

public slots:
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentToolsChanged(int index);
    void OnSaveFileBefore();
    void OnEditMenuActionTriggered(MenuActionType action);
    void OnBrushButtonClicked();
    void OnAdjustEdgeButtonClicked();
    void OnStepChanged(int step);
    void UpdateInstrumentsNames();
    void OnBeforeSelectionTabIndexChanged(int index, RejectableTabWidget::ChangeEvent& event);
    void OnApply();
    void OnReset();
    void OnResetSelectionButtonClicked();
    void OnBackgroundFileChanged(QString fileName, ImageLibraryWidget::ImageSource type);
    void OnReplaceBackgroundImage();
    void OnEffectProcess(int value);
    void OnEffectStop();
    void OnPipetteClicked();
    void OnAutoSegmentationClicked();
    void OnPushWorkspaceController();

protected:
    void changeEvent(QEvent* event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    class Impl;
    // The parts of the three pages, the step machine, the guide and the paint modes.
    friend class SelectStep;
    friend class EdgeStep;
    friend class RemoveStep;
    friend class StepMachine;
    friend class PanelGuide;
    friend class PanelPaintModes;
    friend class PanelPart;

    void BuildPaintModes();
    void RegisterBus();
    // Shows the guide overlay over the document's view; without force only while the user has not
    // seen it yet.
    void ShowGuideWidget(bool force);
    // Runs a slot's work; an error goes out over THROW instead of into Qt.
    void Guarded(const char* during, const std::function<void()>& work);

    // The statistics of the steps the user finished.
    void OnAdjustEdgesRequested();
    void OnRemoveBackgroundRequested();
    void UnregisterFromDocument();
    // Sends an event through the document's once-only statistics road.
    void TrackOnce(const std::string& name, const DovizIded::ParamListString& parameters) const;

    std::unique_ptr<Ui_EraseBackgroundToolsWidget> m_ui;
    std::unique_ptr<Impl> m_impl;

    // Automatic segmentation, project state, statistics and tips.
    // The document's project state and statistics handler become the panel's.
    void AttachDocumentState(const std::shared_ptr<IWorkspaceController>& document);
    // A frame event that makes the panel read the document again; never a segmentation result.
    static DrawerEventFrame MadeUpFrameEvent();
    static bool IsMadeUpFrameEvent(const DrawerEventFrame& event);
    void BuildTips();
    // The preferences key of a widget: "EraseBackgroundToolsWidget_<object name>Value".
    std::string PreferenceKey(const QObject* widget) const;
    std::unique_ptr<SelectStepSettings> m_selectStepSettings;
    std::unique_ptr<TooltipController> m_tooltipController;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

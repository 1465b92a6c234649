#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

namespace TirvanePresets {
class EffectPresetModel;
}  // namespace TirvanePresets

class DocumentWork;

namespace TirvaneDenoise {

class EffectPresetTabWidget;

// The denoise tool's panel: the neural denoise behind its download button, and the classic presets as
// tabs of preset buttons. Each denoise is one undoable step, rendered off the interface thread (the
// window answers meanwhile, edits wait); a neural denoise asked for on a classic denoise step first
// returns to the step before it, then applies itself once, at the next frame.
class TIRVANEDENOISE_EXPORT DenoiseToolsWidget
    : public QWidget,
      public ToolWidget,
      public virtual DrawerEventHandlerUI,
      public virtual Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>,
      public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    // The preset configuration: the resource folder and file, and the id that stands for no preset.
    static const char* const RESOURCE_FOLDER;
    static const char* const CONFIG_FILE;
    static const std::string NO_PRESET;

    explicit DenoiseToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~DenoiseToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    TirvanePresets::EffectPresetModel& GetModel() const;
    EffectPresetTabWidget* GetPresetList() const;
    // Whether a neural denoise waits for the next frame.
    bool IsNeuralDenoisePending() const;
    // Where the denoises render, off the interface thread.
    DocumentWork& GetWork() const;

signals:
    void setProgressDescription(QString text);
    void setProgressBarType(ProgressBarWidgetType type);

public slots:
    void ApplyDeepDenoise();
    void OnCurrentToolsChanged(int index);
    void LoadPresets();
    void SavePresets();
    void UpdateProgressDescription();
    void ActivatePreset(std::string id,
                        DovizIded::EffectsSettings effectSettings = DovizIded::EffectsSettings());

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;

private:
    void InitializeDownloadButton();
    // Shows the preset the document's current step carries, with its values, as a frame of that kind would.
    void ShowDocument(std::int32_t frameKind);
    void ApplyNeuralPackage();

    class Impl;
    std::unique_ptr<Impl> m_impl;
    DocumentBinding m_binding;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor

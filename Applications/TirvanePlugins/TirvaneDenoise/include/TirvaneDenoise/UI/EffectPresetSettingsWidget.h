#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>

#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <EditCore/Statistics/ParamListString.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QFrame>
#include <QPersistentModelIndex>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class AbstractSliderWidget;
class ProgressController;

namespace TirvaneDenoise {

class Ui_EffectPresetSettingsWidget;

// The slider popup of an applied denoise preset: one slider per setting of the preset, "Reset" back to the
// preset's values and "Add new preset". Dragging a slider writes the values into the model without
// rendering; releasing it renders the preset with them, with the progress shown here. While a rendering
// runs the sliders and "Add new preset" are off, the popup does not close, and the application's menu and
// file dropping are off.
class TIRVANEDENOISE_EXPORT EffectPresetSettingsWidget : public QFrame, public IProgressBar
{
    Q_OBJECT

public:
    explicit EffectPresetSettingsWidget(QWidget* parent);
    ~EffectPresetSettingsWidget() override;

    void SetPersistentIndex(const QPersistentModelIndex& index);

    void OnStarted() override;
    void OnFinished(Core::NotifyEvent event) override;
    void SetValue(int percent) override;
    SP<Core::IProgressController> GetProgressController() const override;

    bool IsRunning() const { return m_running; }

signals:
    void enableWindow(bool enable);
    void setFileDropEnabled(bool state);
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void setProgressBarWidget(ProgressBarWidgetType type);
    void setProgressBar(const IProgressBar* progressBar);

public slots:
    void OnAddPresetClicked(bool checked = false);
    void OnResetClicked(bool checked = false);
    void UpdateUI();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetModelData(int role, const QVariant& value);
    void OnSliderMoved(std::size_t index, int value);
    void OnSliderReleased();
    void SetRunning(bool running);
    void StopRunning();
    bool DiffersFromDefaults() const;

    std::vector<AbstractSliderWidget*> m_sliders;
    std::unique_ptr<Ui_EffectPresetSettingsWidget> m_ui;
    QPersistentModelIndex m_index;
    TirvanePresets::SliderSetting::List m_current;
    TirvanePresets::SliderSetting::List m_defaults;
    SP<ProgressController> m_progress;
    bool m_running = false;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor

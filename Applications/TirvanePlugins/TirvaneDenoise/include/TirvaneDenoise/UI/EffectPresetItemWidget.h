#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>
#include <TirvaneUtil/UI/ToolButtonWithImage.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <string>

class QProgressBar;

namespace Zelbor {
namespace Tirvane {

class ProgressController;

namespace TirvaneDenoise {

class EffectPresetSettingsWidget;
class Ui_EffectPresetItemWidget;

// The button of one denoise preset: its picture and name; toggling it applies or un-applies the preset.
// An applied preset shows its intensity slider (blending presets) and its settings button with the slider
// popup; user presets can be renamed and removed. The renderings it starts (its click, its intensity's
// release) show their progress in a thin bar along its bottom edge: from the click on, also while the
// rendering waits for the end of another preset's, which the click stopped; once another preset's
// rendering takes its place, the bar goes.
class TIRVANEDENOISE_EXPORT EffectPresetItemWidget : public ToolButtonWithImage, public IProgressBar
{
    Q_OBJECT

public:
    static constexpr int WIDTH = 210;
    static constexpr int HEIGHT = 100;

    explicit EffectPresetItemWidget(QWidget* parent = nullptr);
    ~EffectPresetItemWidget() override;

    QWidget* toWidget() { return this; }
    void SetPersistentIndex(const QPersistentModelIndex& index);
    void UpdateInfo();
    bool IsApplied() const;
    void SetApplied(bool applied, bool showIntensity);
    void setModelData(int role, const QVariant& value);
    EffectPresetSettingsWidget* GetSettingsWidget() const { return m_settings; }

    // The progress of the preset's rendering.
    void OnStarted() override;
    void OnFinished(Core::NotifyEvent event) override;
    void SetValue(int percent) override;
    SP<Core::IProgressController> GetProgressController() const override;
    void SetInfiniteProgress(bool infinite) override;
    bool IsRendering() const;
    // Another preset's rendering took the place of this one's: the bar goes, and what the rendering
    // replaced still reports is not shown. The button's next rendering shows again.
    void LeaveRendering();

signals:
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void setProgressBar(const IProgressBar* progressBar);

public slots:
    void OnApplyChanged(bool applied);
    void OnRenameTrigger();
    void OnDeleteTrigger();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The document's renderings report to this button from now on.
    void ReportHere();

    std::unique_ptr<Ui_EffectPresetItemWidget> m_ui;
    QPersistentModelIndex m_index;
    QPointer<EffectPresetSettingsWidget> m_settings;
    QProgressBar* m_progressBar = nullptr;
    SP<ProgressController> m_progress;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor

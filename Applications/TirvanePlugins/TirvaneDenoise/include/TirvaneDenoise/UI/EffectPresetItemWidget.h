#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>
#include <TirvaneUtil/UI/ToolButtonWithImage.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

class EffectPresetSettingsWidget;
class Ui_EffectPresetItemWidget;

// The button of one denoise preset: its picture and name; toggling it applies or un-applies the preset.
// An applied preset shows its intensity slider (blending presets) and its settings button with the slider
// popup; user presets can be renamed and removed.
class TIRVANEDENOISE_EXPORT EffectPresetItemWidget : public ToolButtonWithImage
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

signals:
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void setProgressBarType(ProgressBarWidgetType type);

public slots:
    void OnApplyChanged(bool applied);
    void OnRenameTrigger();
    void OnDeleteTrigger();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_EffectPresetItemWidget> m_ui;
    QPersistentModelIndex m_index;
    QPointer<EffectPresetSettingsWidget> m_settings;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor

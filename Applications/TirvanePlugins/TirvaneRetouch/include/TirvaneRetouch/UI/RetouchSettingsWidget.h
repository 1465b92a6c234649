#pragma once

#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QButtonGroup;
class QFrame;
class QLabel;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class ColorPickerWidget;
class IndicativeSliderWidget;
class InfoTipStatisticButton;
class InfoTipWidget;
class NamedSliderWidget;

namespace TirvaneRetouch {

class SliderButtonWidget;

// The page of one retouch item: its name, paint-mode pane, brush size and softness, intensity, palette and
// custom colour, and Apply and Reset. Every change goes to the item; leaving it with unapplied changes asks
// first.
class TIRVANERETOUCH_EXPORT RetouchSettingsWidget : public QWidget, public IToolTipProvider
{
    Q_OBJECT

public:
    explicit RetouchSettingsWidget(QWidget* parent = nullptr);
    ~RetouchSettingsWidget() override;

    void Setup(const RetouchSettingPtr& setting);
    const RetouchSettingPtr& GetRetouchSetting() const { return retouchSetting; }
    void ActivateCurrentDrawingTool();
    // Asks about the item's unapplied changes; true when the user cancelled and the caller must stay.
    bool ShowUnsavedChangesDialog(int reason);
    void OnLeaveTool() const;

    QString GetDescription() const override;
    QString GetAnimationPath() const override;
    std::string GetSettingsName() const override;

signals:
    void hideRetouch(QString retouchName);
    void setWorkspaceFocus(bool focus);
    void pipetteClicked();
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event) const;

public slots:
    void OnReset();
    void OnApply();
    void OnHidePanel();
    void OnRetouchStateUpdated();
    void UpdateInstrumentsNames();

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildForm();
    void InitGUI();
    void UpdateTitle();
    void ApplyOrReset(bool apply);
    // Runs a control's change on the current item; what it throws is logged and goes out over THROW,
    // never into Qt.
    void ForItem(const char* during, const std::function<void(IRetouchSetting&)>& work);
    void Guarded(const char* during, const std::function<void()>& work) const;

    RetouchSettingPtr retouchSetting;
    std::unique_ptr<QButtonGroup> colorButtons;
    QPointer<InfoTipWidget> infoTip;

    QFrame* m_titleFrame = nullptr;
    QToolButton* m_backButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    InfoTipStatisticButton* m_infoButton = nullptr;
    QFrame* m_brushContainer = nullptr;
    QWidget* m_content = nullptr;
    SliderButtonWidget* m_intensitySliderButton = nullptr;
    IndicativeSliderWidget* m_brushSizeSlider = nullptr;
    IndicativeSliderWidget* m_softnessSlider = nullptr;
    NamedSliderWidget* m_intensitySlider = nullptr;
    QFrame* m_colorPresetsWidget = nullptr;
    QFrame* m_colorPickerFrame = nullptr;
    ColorPickerWidget* m_colorPickerWidget = nullptr;
    QToolButton* m_applyBtn = nullptr;
    QToolButton* m_resetBtn = nullptr;
    QToolButton* m_invisibleInfoButton = nullptr;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor

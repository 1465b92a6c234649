#pragma once

#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <QPersistentModelIndex>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The intensity slider of one preset row of an EffectPresetModel: moving it changes the preset's
// intensity live, releasing it ends the change. Its owner calls UpdateInfo when the row changes.
class TIRVANEPRESETSUTIL_EXPORT IntensityWidget : public ClickSlider
{
    Q_OBJECT

public:
    explicit IntensityWidget(QWidget* parent = nullptr);
    ~IntensityWidget() override;

    void SetPersistentIndex(const QPersistentModelIndex& index);
    // Range and value from the row, without telling the row.
    void UpdateInfo();
    void UpdateIntensityInfo();
    void ShowIntensityToolTip();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnIntensityChanged(int value);
    void OnIntensityStop();

private:
    QPersistentModelIndex m_index;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

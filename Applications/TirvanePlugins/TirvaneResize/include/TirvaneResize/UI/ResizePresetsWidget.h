#pragma once

#include <TirvaneResize/IPresetInfo.h>
#include <TirvaneResize/TirvaneResizeExport.h>

#include <TirvaneUtil/UI/Orientation.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QTabWidget;

namespace Zelbor {
namespace Tirvane {

class ToolActivator;
class UncheckableButtonGroup;

namespace TirvaneResize {

class Ui_ResizePresetsWidget;

// The resize panel's presets: the main presets of the current unit as tiles, one page per unit, and every
// preset in a list, one tab per unit, that "Another size" opens. The list holds the choice.
class TIRVANERESIZE_EXPORT ResizePresetsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ResizePresetsWidget(QWidget* parent = nullptr);
    ~ResizePresetsWidget() override;

    // Captions and texts for the orientation; unless namesOnly, the unit's page and tab.
    void UpdateState(DovizIded::ResizeSettings::SizeUOM uom, Orientation orientation, bool namesOnly);
    // The chosen preset, or null.
    IPresetInfo::Ptr GetActivePreset() const;
    // No preset chosen any more; nothing is announced.
    void ResetActivePreset();
    // Where the last preset was chosen: 0 on a tile, 1 in the list.
    int GetPresetTab() const;

signals:
    void presetChanged(IPresetInfo::Ptr info);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUI();
    void updateNames();
    void OnTileChosen(int id);
    void OnListChosen(int id);
    void OnPageChanged(int index);
    IPresetInfo::Ptr PresetOfButton(int id) const;

    std::unique_ptr<Ui_ResizePresetsWidget> m_ui;
    QPointer<ToolActivator> m_tileDefault;
    QPointer<ToolActivator> m_listDefault;
    QPointer<UncheckableButtonGroup> m_tileGroup;
    QPointer<UncheckableButtonGroup> m_listGroup;
    QPointer<QTabWidget> m_popupList;
    int m_presetTab = 0;
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor

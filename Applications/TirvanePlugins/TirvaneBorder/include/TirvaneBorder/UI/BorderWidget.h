#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneBorder/UI/IItemControlsProvider.h>
#include <TirvaneBorder/UI/IItemInfoProvider.h>

#include <TirvaneUtil/UI/Gallery/GalleryToolWidgetT.h>

#include <EditCore/Shapes/BorderInfo.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class Ui_BorderWidget;

using BorderPanelBase = GalleryToolWidgetT<IItemInfoProvider, IItemControlsProvider>;

// The border tool's panel: the gallery of border presets, whose chosen preset's buttons open its settings,
// apply the border into the image or drop it, and the preset's controls (widths, rounding, colours) on the
// settings page. Apply draws the border into the whole photo on the panel's document work.
class TIRVANEBORDER_EXPORT BorderWidget : public BorderPanelBase
{
    Q_OBJECT

public:
    BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~BorderWidget() override;

    // Sends the record to the drawing tool; a visible one also becomes its gallery row's record.
    void SetBorder(const DovizIded::BorderInfo& info, bool changeFinished);
    void OnSetInfo(bool changeFinished) override;
    void SendStatistics(bool applied);
    void OnApply() override;
    void OnCancel() override;

signals:
    void setBorder(const DovizIded::BorderInfo& info, bool changeFinished);

protected:
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;
    void SendRecord(const DovizIded::ShapeInfo& record, bool changeFinished) override;
    void FillControls(const DovizIded::BorderInfo& info) override;
    void Retranslate() override;

private:
    // Whether the document shows a border of the gallery's selected preset.
    bool SelectedPresetShown() const;

    struct Impl;
    std::unique_ptr<Ui_BorderWidget> ui;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

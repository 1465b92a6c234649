#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneCollage/UI/IItemControlsProvider.h>
#include <TirvaneCollage/UI/IItemInfoProvider.h>

#include <TirvaneUtil/UI/Gallery/GalleryToolWidgetT.h>

#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Statistics/ParamListString.h>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class Ui_CollageToolWidget;

using CollagePanelBase = GalleryToolWidgetT<IItemInfoProvider, IItemControlsProvider>;

// The collage tool's panel: the gallery of layouts with Reset, and the chosen layout's settings
// (background colour, spacing, corner rounding) on the settings page. The apply renders the collage into
// the picture on the panel's document work. While the tool is active the editor's compare buttons are off.
class TIRVANECOLLAGE_EXPORT CollageToolWidget : public CollagePanelBase
{
    Q_OBJECT

public:
    CollageToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~CollageToolWidget() override;

    // Sends the record to the drawing tool; a visible one also becomes its gallery row's record.
    void SetCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    void SendStatistics(bool applied);
    void OnCancel() override;
    void OnResetClicked();

    void OnSetInfo(bool changeFinished) override;

signals:
    void disableCompareButtons(bool state);
    void setCollage(const DovizIded::CollageInfo& info, bool changeFinished);

public slots:
    void OnApply() override;
    void OnSendStatisticsCollage(const std::string& eventName, const DovizIded::ParamListString& params);

protected:
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;
    void SendRecord(const DovizIded::ShapeInfo& record, bool changeFinished) override;
    void FillControls(const DovizIded::CollageInfo& info) override;
    void Retranslate() override;
    void Activating() override;
    void PresetClicked() override;
    void PresetChosen(const DovizIded::ShapeInfo& record) override;
    void SelectionCleared() override;
    void LeftWithoutRecord() override;

private:
    struct Impl;
    std::unique_ptr<Ui_CollageToolWidget> ui;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

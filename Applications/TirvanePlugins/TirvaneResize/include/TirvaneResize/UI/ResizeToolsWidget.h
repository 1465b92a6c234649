/*
 * Holds a wanted image size in pixels and lets the boxes, the unit list, the presets and the
 * keep-ratio box all work on that one pair of numbers. The boxes show the pair converted to the
 * current unit, and an edit is converted back before it is stored. Image size and resolution come
 * from the document's drawer through OnResetImpl, and until that has run the edit handlers leave
 * the pair alone.
 */
#pragma once

#include <TirvaneResize/IPresetInfo.h>
#include <TirvaneResize/TirvaneResizeExport.h>

#include <TirvaneUtil/UI/Orientation.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Statistics/StatisticSettings.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QWidget>

#include <memory>
#include <string>

class QDoubleSpinBox;

namespace Zelbor {
namespace Tirvane {

class IScalableView;

namespace TirvaneResize {

class Ui_ResizeToolsWidget;

// The resize tool's panel: a new width and height in pixels, percent, centimetres or inches, keep-ratio,
// size presets, Apply and Reset. Apply hands the size to the document as one resize step; the document's
// next frame starts the panel over from the new image size, at the zoom the view had.
class TIRVANERESIZE_EXPORT ResizeToolsWidget
    : public QWidget,
      public DrawerEventHandlerUI,
      public ToolWidget,
      public virtual IWorkspaceUser,
      public Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>
{
    Q_OBJECT

public:
    using SizeUOM = DovizIded::ResizeSettings::SizeUOM;

    // What OnResetImpl leaves alone.
    enum ResetIgnoreSettingsFlags : int
    {
        // A resize already applied to the document still puts its own unit in place of the kept
        // one.
        KeepUOM = 1,
        KeepPreset = 2,
        // Without this flag a reset ticks the keep-ratio box.
        KeepRatioState = 4,
    };

    ResizeToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~ResizeToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    int GetWidth() const;
    int GetHeight() const;
    Orientation GetCurrentOrientation() const;
    void SetCurrentWidth(double width);
    void SetCurrentHeight(double height);
    void CheckApplyEnabled();
    void UpdateState();
    void UpdatePresetsState(bool namesOnly);
    // Takes size in pixels; imageSize is the image's side in the same direction, which the percent
    // conversion needs.
    void SetSize(double size, QDoubleSpinBox* box, SizeUOM uom, int imageSize, double resolution);
    static void SetValue(double value, QDoubleSpinBox* box);

signals:
    void setWorkspaceFocus(bool focus);

public slots:
    void OnRequestToolChange();
    void OnCurrentToolsChanged(int index);

protected:
    void changeEvent(QEvent* event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;

private:
    void InitGUI();
    void UpdateNames();
    void AssignUOM(SizeUOM uom);
    void SetUOM(SizeUOM uom);
    void SetSizeConstraints();
    void SetWidth();
    void SetHeight();
    void OnWidthChanged(double value);
    void OnHeightChanged(double value);
    void OnUOMChanged(int index);
    void OnKeepRatioChanged(int state);
    void OnPresetChanged(IPresetInfo::Ptr preset);
    void OnApply();
    void OnApplyImpl();
    void OnResetClicked();
    void OnResetImpl(int flags);
    void PrepareStatisticSettingsForApply(DovizIded::StatisticSettings& record);
    void SendStatisticsCancel(const std::string& suffix);
    void ShowTargets();

    std::unique_ptr<Ui_ResizeToolsWidget> m_ui;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    // Pixels, kept unrounded so that changing units back and forth loses nothing; GetWidth and
    // GetHeight round them.
    double m_targetWidth = 0;
    double m_targetHeight = 0;
    SizeUOM m_uom = SizeUOM::Pixels;
    double m_imageResolution = 72;
    // The resolution centimetres and inches are converted with: the unit's own or
    // m_imageResolution, as AssignUOM decides.
    double m_resolution = 72;
    DocumentBinding m_binding;
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor

// Has to stand outside the namespaces, as the macro specialises a template of Qt's global
// namespace.
Q_DECLARE_METATYPE(Zelbor::DovizIded::ResizeSettings::SizeUOM)

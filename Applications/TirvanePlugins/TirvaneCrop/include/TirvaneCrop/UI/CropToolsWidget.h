#pragma once

#include <TirvaneCrop/Preset.h>
#include <TirvaneCrop/TirvaneCropExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

namespace Zelbor {
namespace Tirvane {

class ToolActivator;
class UncheckableButtonGroup;

namespace TirvaneCrop {

class Ui_CropToolsWidget;
struct SavedCropState;

// The crop tool's panel: the frame's width and height, keep-ratio, the landscape/portrait turn, six
// aspect-preset tiles, Apply and Reset. It drives the crop drawing tool over the bus, keeps its frame
// while the crop mode is inactive, follows the document's image size and reports a discarded crop.
class TIRVANECROP_EXPORT CropToolsWidget
    : public QWidget,
      public DrawerEventHandlerUI,
      public ToolWidget,
      public virtual IWorkspaceUser,
      public Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>
{
    Q_OBJECT

public:
    CropToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());
    ~CropToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

signals:
    void CropAreaChanged(const QRect& rect);
    void CropPresetChanged(Preset preset);
    void setWorkspaceFocus(bool focus);

public slots:
    void OnRequestToolChange();
    void OnCurrentToolsChanged(int index);
    void OnCropAreaChanged(const QRect& rect);
    void OnCropPresetChanged(Preset preset);
    void OnSetActive(bool active);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnCropPresetIndexChanged(int id);
    void UpdateCropWidth(int width);
    void UpdateCropHeight(int height);
    void OnResetClicked();
    void OnCropRotateClicked();

    void FillRatioPresets();
    QStringList GetRatioNameList() const;
    void UpdateRatioPresets();
    void UpdateMaxSizeConstraint();
    void Activate();
    void Deactivate();
    void SendResetStatistics();
    // The drawer's image geometry of the current frame; false without a document.
    bool ReadGeometry(std::array<std::int32_t, 4>& geometry) const;

    std::unique_ptr<Ui_CropToolsWidget> m_ui;
    QPointer<ToolActivator> m_modeActivator;
    QPointer<ToolActivator> m_customActivator;
    QPointer<UncheckableButtonGroup> m_presetGroup;
    bool m_orientation = true;
    bool m_portrait = false;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    std::array<std::int32_t, 4> m_geometry{{0, 0, 0, 0}};
    int m_frameX = 0;
    int m_frameY = 0;
    std::unique_ptr<SavedCropState> m_saved;
    // The document this panel listens to, with its statistics handler.
    DocumentBinding m_binding;
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor

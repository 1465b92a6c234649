#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Packages/EffectsSettings.h>

#include <QModelIndex>
#include <QWidget>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

namespace TirvaneEffects {

class EffectApplier;
class EffectEventTracker;
class ModelEffectPresetGroup;
class PreviewGenerator;
class Ui_EffectsToolsWidget;

// The filters tool's panel: the group chooser, the random button and the tiles of the chosen group. It
// loads the gallery with the user's favourites, keeps the applied filter in step with the document's
// history, asks before the user leaves the tool with an unconfirmed filter, and saves the favourites.
class TIRVANEEFFECTS_EXPORT EffectsToolsWidget : public QWidget,
                                                 public DrawerEventHandlerUI,
                                                 public ToolWidget,
                                                 public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    EffectsToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~EffectsToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void ActivatePreset(const std::string& id, const DovizIded::EffectsSettings& settings);

    // The parts, for tests.
    Ui_EffectsToolsWidget& Form() const { return *m_ui; }
    ModelEffectPresetGroup& GroupModel() const { return *m_groupModel; }
    EffectApplier& Applier() const { return *m_applier; }
    DocumentWork& Work() const { return *m_work; }

public slots:
    void OnCurrentToolsChanged(int toolId);
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentGroupChange(QModelIndex index);
    void OnSelectRandomEffect();
    void OnActivateGroup(QModelIndex index);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;

private:
    void FollowFrame(const DrawerEventFrame& event);
    void UnregisterFromDocument();

    // Where the filters render, off the interface thread.
    std::unique_ptr<DocumentWork> m_work;
    std::unique_ptr<Ui_EffectsToolsWidget> m_ui;
    std::unique_ptr<ModelEffectPresetGroup> m_groupModel;
    std::unique_ptr<EffectApplier> m_applier;
    std::unique_ptr<PreviewGenerator> m_previewGenerator;
    std::unique_ptr<EffectEventTracker> m_tracker;
    std::weak_ptr<IWorkspaceController> m_listenedDocument;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QModelIndex>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

namespace TirvaneBorder {

class Ui_BorderWidget;

// The border tool's panel. Page 0 is the gallery of border presets: a click puts the preset into the
// document (with the settings last confirmed for it), a click on the document's preset removes the
// border, and the chosen preset's buttons open its settings, apply the border into the image or drop it.
// Page 1 holds the preset's controls (widths, rounding, colours), built from its control descriptions,
// with Back, Ok (remember these settings for the preset) and Cancel. The panel reaches the drawing tool
// only over the bus and follows the document's border through its shape events. Leaving the tool with a
// border asks whether to apply it.
//
// Apply draws the border into the whole photo on the panel's document work, off the interface thread, under
// the busy sign; until it ends the gallery takes no clicks (each would wait for the drawing) and a tool
// clicked meanwhile, or by Yes to the question on leaving, opens once the drawing has ended.
class TIRVANEBORDER_EXPORT BorderWidget
    : public QWidget,
      public DrawerEventHandlerUI,
      public ToolWidget,
      public Restorable,
      public Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>,
      public virtual IWorkspaceUser,
      public virtual IToolTipProvider
{
    Q_OBJECT

public:
    BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~BorderWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    QString GetAnimationPath() const override;
    QString GetDescription() const override;
    std::string GetSettingsName() const override;
    void LoadSettings() override;
    void SaveSettings() const override;

    // Sends the record to the drawing tool; a visible one also becomes its gallery row's record.
    void SetBorder(const DovizIded::BorderInfo& info, bool changeFinished);
    // The gallery row of the record's preset; invalid when no row has it.
    QModelIndex Match(const DovizIded::BorderInfo& info) const;
    void UpdateControls(const DovizIded::BorderInfo& info);
    void SetupControls(const DovizIded::BorderInfo& info);
    void RecreateControls();
    void UpdateControlsTitle();
    void OnSetInfo(bool changeFinished);
    void SendStatistics(bool applied);
    void OnApply();
    void OnCancel();
    void OnResetSelectionClicked();
    void OnBackClicked();
    void OnOkClicked();
    void OnCancelClicked();
    void OnListClicked(const QModelIndex& index);
    // Where Apply draws the border.
    DocumentWork& Work() const;

signals:
    void setBorder(const DovizIded::BorderInfo& info, bool changeFinished);
    void setWorkspaceFocus(bool focus);

public slots:
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentToolsChanged(int index);
    void OnSettingsOpened();

protected:
    void changeEvent(QEvent* event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    // The document's border records; none without a document.
    std::vector<DovizIded::ShapeInfo> DocumentBorders() const;
    // Whether the document shows a border of the gallery's selected preset.
    bool SelectedPresetShown() const;
    // The preferences key of a preset's remembered settings.
    std::string PresetKey(const std::string& presetId) const;
    void ShowPage(int page);
    // Clears the gallery's choice; with removeFromDocument, a shown record is sent hidden to remove it.
    void ResetSelection(bool removeFromDocument);

    struct Impl;
    std::unique_ptr<Ui_BorderWidget> ui;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

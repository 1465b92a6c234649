#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Statistics/ParamListString.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QModelIndex>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

namespace TirvaneCollage {

class Ui_CollageToolWidget;

// The collage tool's panel. Page 0 is the gallery of layouts with Reset: a click puts the layout into
// the document (with the settings last confirmed for it), a click on the document's layout removes the
// collage. Page 1 holds the chosen layout's settings (background colour, spacing, corner rounding), built
// from the layout's control descriptions, with Back, Ok (remember these settings for the layout) and
// Cancel. The panel reaches the drawing tool only over the bus and follows the document's collage through
// its shape events. Leaving the tool with a collage asks whether to apply it.
//
// The apply renders the collage into the picture on the panel's document work, off the interface thread,
// under the busy sign; until it ends the gallery takes no clicks (each would wait for the rendering) and a
// tool clicked meanwhile, or by Yes to the question on leaving, opens once the rendering has ended.
class TIRVANECOLLAGE_EXPORT CollageToolWidget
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
    CollageToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~CollageToolWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    QString GetAnimationPath() const override;
    QString GetDescription() const override;
    std::string GetSettingsName() const override;
    void LoadSettings() override;
    void SaveSettings() const override;

    // Sends the record to the drawing tool; a visible one also becomes its gallery row's record.
    void SetCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    // The gallery row of the record's layout; invalid when no row has it.
    QModelIndex Match(const DovizIded::CollageInfo& info) const;
    void SendStatistics(bool applied);
    void OnCancel();
    void OnResetSelectionClicked();
    void OnResetClicked();
    void OnListClicked(const QModelIndex& index);

    // The settings page.
    void RecreateControls();
    void SetupControls(const DovizIded::CollageInfo& info);
    void UpdateControls(const DovizIded::CollageInfo& info);
    void UpdateControlsTitle();
    void OnSetInfo(bool changeFinished);
    void OnBackClicked();
    void OnOkClicked();
    void OnCancelClicked();
    // Where the apply renders the collage.
    DocumentWork& Work() const;

signals:
    void disableCompareButtons(bool state);
    void setCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    void setWorkspaceFocus(bool focus);

public slots:
    void OnApply();
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentToolsChanged(int index);
    void OnSettingsOpened();
    void OnSendStatisticsCollage(const std::string& eventName, const DovizIded::ParamListString& params);

protected:
    void changeEvent(QEvent* event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    // The document's collage records; none without a document.
    std::vector<DovizIded::ShapeInfo> DocumentCollages() const;
    // The preferences key of a layout's remembered settings.
    std::string PresetKey(const std::string& presetId) const;
    void ShowPage(int page);
    // Clears the gallery's choice; with removeFromDocument, a shown record is sent hidden to remove it.
    void ResetSelection(bool removeFromDocument);

    struct Impl;
    std::unique_ptr<Ui_CollageToolWidget> ui;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

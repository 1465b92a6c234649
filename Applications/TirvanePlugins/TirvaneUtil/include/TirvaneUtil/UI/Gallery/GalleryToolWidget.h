#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QModelIndex>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QListView;
class QSize;
class QStackedWidget;

namespace Zelbor {
namespace Tirvane {

class DocumentWork;
class GalleryDelegate;
class GalleryPanel;
class GallerySettingsPage;
class PresetGalleryModel;

// The base of the preset-gallery tool panels (collages, borders). Page 0 is the gallery: a click puts the
// preset into the document (with the settings last confirmed for it), a click on the document's preset
// removes it. Page 1 holds the chosen preset's settings controls with Back, Ok (remember these settings
// for the preset) and Cancel (the record as the page found it). The panel reaches its drawing tool only
// over the bus, through the side's set signal, and follows the document's record through its shape
// events. Leaving the tool with a record asks whether to apply it.
//
// An apply renders into the photo on the panel's document work, off the interface thread, under the busy
// sign; until it ends the gallery takes no clicks (each would wait for the rendering) and a tool clicked
// meanwhile, or by Yes to the question on leaving, opens once the rendering has ended.
class TIRVANEUTIL_EXPORT GalleryToolWidget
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
    // What tells one side from the other.
    struct Side
    {
        DovizIded::IToolsId::Value tool;
        // The document's shapes of the side, and its paint mode.
        std::int32_t shapeType;
        std::string paintMode;
        // The panel's class name, the context its controls are captioned in.
        const char* context;
        // The gallery's scroll step per wheel event.
        int wheelStep;
        // The question on leaving the tool with a record, translated in context.
        const char* question;
        // What the logs call the panel ("Border panel"), its record ("border") and a preset ("preset").
        std::string panelName;
        std::string recordName;
        std::string presetName;
    };

    ~GalleryToolWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    QString GetAnimationPath() const override;
    QString GetDescription() const override;
    std::string GetSettingsName() const override;
    void LoadSettings() override;
    void SaveSettings() const override;

    virtual void OnApply() = 0;
    virtual void OnCancel() = 0;
    virtual void RecreateControls() = 0;
    virtual void UpdateControlsTitle() = 0;
    void OnResetSelectionClicked();
    void OnListClicked(const QModelIndex& index);
    void OnBackClicked();
    void OnOkClicked();
    void OnCancelClicked();
    // Where an apply renders into the photo.
    DocumentWork& Work() const;

signals:
    void setWorkspaceFocus(bool focus);

public slots:
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentToolsChanged(int index);
    void OnSettingsOpened();

protected:
    GalleryToolWidget(Side side, const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                      Qt::WindowFlags flags);

    // Once the form is set up: the gallery in list with the delegate's cells and the presets of the
    // configuration file at previewSize, the settings page's buttons, the activator and the bus.
    void ShowGallery(QListView& list, QStackedWidget& pages, GallerySettingsPage& settings,
                     GalleryDelegate* delegate, PresetGalleryModel& model, const std::string& resourceFolder,
                     const std::string& fileName, const QSize& previewSize);
    // The work ended and the document left; a side's destructor calls it first.
    void Close();

    GalleryPanel& Gallery() const;
    // The document's records of the side; none without a document.
    std::vector<DovizIded::ShapeInfo> DocumentRecords() const;
    // The preferences key of a preset's remembered settings.
    std::string PresetKey(const std::string& presetId) const;
    void ShowPage(int page);
    // Clears the gallery's choice; with removeFromDocument, a shown record is sent hidden to remove it.
    void ResetSelection(bool removeFromDocument);
    // Renders the document's record into the photo on the work: the steps after the one start gives and
    // the rendering become one step for undo. A negative start (no record to render) renders nothing.
    void RenderIntoPhoto(const std::function<int(const DovizIded::IDovizIdedDrawer&)>& start,
                         const std::function<void(DovizIded::IDovizIdedDrawer&)>& render);
    // The settings page's shared controls: the colours "color" and "colorOutline", the sliders
    // "sliderRadius" and "sliderWidth".
    void ShowFrameSettings(const Proc::Color& color, const Proc::Color& second, double radius, double width);
    void ReadFrameSettings(Proc::Color& color, Proc::Color& second, double& radius, double& width) const;
    // The document's record as the settings page found it when it opened.
    const DovizIded::ShapeInfo& OpenedRecord() const;
    // While set, shape events are followed also while the panel is hidden.
    bool FollowsHidden() const { return m_followHidden; }

    // The side's hooks: the record a gallery row carries (empty for none), the record sent to the drawing
    // tool, the record shown on the settings page, the form translated again.
    virtual DovizIded::ShapeInfo PresetAt(const QModelIndex& index) const = 0;
    virtual void SendRecord(const DovizIded::ShapeInfo& record, bool changeFinished) = 0;
    virtual void ShowRecord(const DovizIded::ShapeInfo& record) = 0;
    virtual void Retranslate() = 0;
    // The tool activated; a click on a gallery row; a preset click that put the record into the document;
    // the gallery's choice cleared; the tool left without a record.
    virtual void Activating() {}
    virtual void PresetClicked() {}
    virtual void PresetChosen(const DovizIded::ShapeInfo&) {}
    virtual void SelectionCleared() {}
    virtual void LeftWithoutRecord() {}

    void changeEvent(QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_followHidden = false;
};

}  // namespace Tirvane
}  // namespace Zelbor

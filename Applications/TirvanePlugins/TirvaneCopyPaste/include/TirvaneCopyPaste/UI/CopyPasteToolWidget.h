#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Statistics/ParamListString.h>

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QStackedWidget;

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneCopyPaste {

class Ui_CopyPasteToolWidget;

// The copy-and-paste panel. Its selection page picks the rectangle, polygon or lasso selection mode and
// offers Copy, Cut, Paste and pasting an image file; its settings page, shown while a pasted image is
// pending, edits the image's opacity, rounded corners, outline and shadow, and applies or drops it. The
// panel keeps a working copy of the pasted image's record, sends it to the paste tool over the shape
// channels, adds new pasted images to the document (cut to their visible pixels), asks before the user
// leaves the tool with an image pending and applies it before a save.
//
// When an earlier pasted image cannot be applied, a new paste is not made and the user is told so over
// THROW; the clipboard stays as it was.
class TIRVANECOPYPASTE_EXPORT CopyPasteToolWidget : public QWidget,
                                                    public ToolWidget,
                                                    public DrawerEventHandlerUI,
                                                    public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    // The default outline colour.
    static const char* const DEFAULT_COLOR;

    explicit CopyPasteToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr);
    ~CopyPasteToolWidget() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    void PasteImageFromFile();
    void UpdateCurrentMode();
    void UpdateSelectControlsState();
    bool HasPasteItems() const;
    void Setup(const DovizIded::PixmapInfo& record);
    void TrackPipetteClicked() const;
    void TrackCopyPasteClicked(MenuActionType type) const;

    // The picture's part with non-zero alpha: the frame itself when its four corners are visible or every
    // pixel lies in that part, a copy cut to it otherwise, null when no pixel is visible. The alpha plane
    // comes from the drawer.
    static SP<Proc::IDataVideo> TrimToVisible(DovizIded::IDovizIdedDrawer& drawer,
                                              const SP<Proc::IDataVideo>& frame);

    // The file dialog of PasteImageFromFile (a test's stand-in; null: the real dialog).
    static void SetFileChooser(std::function<QString(QWidget*)> chooser);

    bool IsPasteMode() const;
    const DovizIded::PixmapInfo& GetPixmapInfo() const;
    Ui_CopyPasteToolWidget& Form() const;

signals:
    void editMenuActionTriggered(MenuActionType type);
    void emulateUserClick(int toolId, int reason);
    void itemPreview(DovizIded::ShapeInfo record);
    void itemPreviewStart();
    void itemStateChanged(DovizIded::ShapeInfo record);
    void pasteImageApply();
    void pasteImageCancel();
    void requestMenuProvider(IAppMenuProvider*& provider);
    void resetSelection();
    void setWorkspaceFocus(bool focus);
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnCurrentToolsChanged(int index);
    void OnRequestToolChange(RequestResponse& response);
    void OnPasteImage(const QPixmap& pixmap, const QPointF& pastePosition);
    void OnShapeItemSelected(int index);
    void OnItemStateChanged();
    void OnSaveFileBefore();
    void OnPastedImageApplied(int start);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    struct Impl;

    void ConnectControls();
    void RegisterOnBus();
    void OnReturn();
    void OnReset();
    void PreviewRecord();
    void PasteNow(const QPixmap& pixmap, const QPointF& pastePosition);
    // Tells the user that the pending image stays and the new one was not pasted.
    void ReportPendingImageKept();

    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor

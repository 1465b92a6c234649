#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QStackedWidget;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

class RetouchList;
class RetouchSettingsWidget;

// The retouch tool's panel: the item list, and the page of the item the user opened. It follows the
// document's undo and redo (reopening or closing the item whose step is current) and keeps the user from
// losing an item's unapplied changes when the tool changes.
class TIRVANERETOUCH_EXPORT RetouchToolsWidget : public QWidget,
                                                 public ToolWidget,
                                                 public DrawerEventHandlerUI,
                                                 public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit RetouchToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr);
    ~RetouchToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // Moves the list aside while its vertical scroll bar shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

    RetouchList* GetList() const { return m_list; }
    RetouchSettingsWidget* GetSettings() const { return m_settings; }
    QStackedWidget* GetStack() const { return m_stack; }
    QScrollArea* GetScrollArea() const { return m_scrollArea; }

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event) const;

public slots:
    void OnRequestToolChange(RequestResponse& response);
    void OnCurrentToolsChanged(int index);
    void OnHideRetouch(QString retouchName);
    void TrackPipetteClicked() const;

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;

private:
    void FollowFrame(const DrawerEventFrame& event);
    // Runs a slot's or handler's work; an error is logged and goes out over THROW instead of into Qt.
    void Guarded(const char* during, const std::function<void()>& work) const;
    void UnregisterFromDocument();

    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_contentWidget = nullptr;
    RetouchList* m_list = nullptr;
    RetouchSettingsWidget* m_settings = nullptr;
    std::weak_ptr<IWorkspaceController> m_listenedDocument;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor

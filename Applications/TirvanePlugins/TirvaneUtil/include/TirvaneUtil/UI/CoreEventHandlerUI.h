#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>
#include <TirvaneUtil/Workspace/EventHandlerUI.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <functional>
#include <map>

class QWidget;

namespace Zelbor {
namespace Util {
class AlertBox;
}  // namespace Util

namespace Tirvane {

// The one error dialog of the editing core's and the interface's errors. Throw accepts an error on any
// thread and shows it on the interface thread: a statistics event (published to the statistics listeners
// registered here; the file's path is replaced by its size and extension), one modal alert box whose
// text the exception's class and codes select, then the follow-up the error asks for (the next queued
// file after an open error, the callback of its code, or the download page of a newer version). While an
// error is pending or shown, further errors are dropped. Wait shows the busy cursor on the main widget.
//
// Outside values (file names, addresses, descriptions) are shown as written, never as markup. Made on the
// interface thread.
class TIRVANEUTIL_EXPORT CoreEventHandlerUI
    : public virtual EventHandlerUI<DovizIded::ICoreEventHandler>,
      public virtual Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>
{
public:
    // Runs the prepared box modally and answers the button that closed it.
    using AlertRunner = std::function<QMessageBox::StandardButton(Util::AlertBox&)>;

    // The links-manager key of the download page of the program.
    static const int DOWNLOAD_URL_KEY;

    CoreEventHandlerUI(QWidget* mainWidget, AfterErrorOpenController* afterErrorOpenController);
    ~CoreEventHandlerUI() override;

    void SetHasMinorUpdate(bool hasMinorUpdate);
    // Registers the follow-up of an error code, run when the user confirms its dialog.
    void SetErrorHandleCallback(DovizIded::DovizIdedError code, std::function<void()> callback);
    void HandleCoreError(DovizIded::DovizIdedError code);
    // How the box is run; by default styled with StyleAlertBox and run with Exec.
    void SetAlertRunner(AlertRunner runner);

    void Throw(const ThrowEvent& event) override;
    // Shown in order with the errors, on the interface thread.
    void Wait(bool busy) override;
    void Saved(const SavedEvent& event) override;

private:
    void ThrowInternal(const ThrowEvent& event);

    std::map<DovizIded::DovizIdedError, std::function<void()>> m_callbacks;
    QPointer<QWidget> m_mainWidget;
    std::atomic<bool> m_errorActive{false};
    bool m_hasMinorUpdate = false;
    QPointer<AfterErrorOpenController> m_afterErrorOpenController;
    AlertRunner m_runner;
};

}  // namespace Tirvane
}  // namespace Zelbor

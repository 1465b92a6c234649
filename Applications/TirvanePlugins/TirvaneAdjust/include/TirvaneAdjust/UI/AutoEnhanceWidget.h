#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QFrame>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {
class SettingsCore;
}  // namespace DovizIded

namespace Tirvane {

class DocumentWork;

namespace TirvaneAdjust {

class Ui_AutoEnhanceWidget;

// The HDR-lighting strip of the adjust panel. A click on its model-download button paints the neural
// enhancement over the whole image, as one step of the deep-enhance package, through a mask blender whose
// level is the intensity (70 of 1..100 at first); the strip then follows the document to its intensity
// page, where a drag repaints the step at another intensity, apply ends the package and cancel returns to
// the frame before it. Every run the strip opens on the drawer's painter ends in one stop or cancel.
// Given a work, the enhancement of the whole photo renders on the work's thread: the click returns at once,
// a click while the work runs starts nothing, and the strip counts the step once the work has ended.
// Nothing leaves its slots: without a document they do nothing, other failures go out as throwEvent.
class TIRVANEADJUST_EXPORT AutoEnhanceWidget : public QFrame, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit AutoEnhanceWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AutoEnhanceWidget() override;

    // Sets up the model-download button (only the first set-up counts).
    void Initialize(DownloadableResourceButton::Initializer&& initializer);
    // Where the enhancement renders, off the interface thread (the owning panel's work); none: on the
    // interface thread, under the busy cursor.
    void SetWork(DocumentWork* work);
    // Hooks of the owning panel: before the enhancement, before apply, and when the intensity slider is
    // pressed.
    void SetBeforeMagicEnhanceClicked(std::function<void()> hook);
    void SetBeforeApplyClicked(std::function<void()> hook);
    void SetBeforeIntensityChanged(std::function<void()> hook);
    std::string GetPackageName() const;
    // Shows the document's state: the intensity page when the settings are this strip's enhancement,
    // the button page otherwise.
    void SetSetings(const DovizIded::SettingsCore& settings);
    // A temporary frame arrived: ends a run this strip left open outside an intensity drag.
    void CheckForPaintStop(bool temporary);
    // An intensity drag keeps its run open.
    bool GetWaitApply() const;
    // Repeats the last set-up steps of the constructor.
    void Init();
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnApply();
    void OnClicked();
    void OnReset();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void OnIntensityChanged(int value);
    void OnIntensityStop();
    void OnIntensityReset();

private:
    class Impl;

    // Runs a slot's work: without a document it is skipped, another failure is logged and sent as a throw.
    template <class Call>
    void Guarded(const char* during, Call&& call);

    std::unique_ptr<Ui_AutoEnhanceWidget> m_ui;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor

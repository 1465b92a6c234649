#include <TirvaneUI/UI/Demo/DemoModeFlow.h>

#include <TirvaneUI/UI/Demo/CongratulationsDialog.h>
#include <TirvaneUI/UI/Demo/DemoModeController.h>
#include <TirvaneUI/UI/FilmStrip/IBandVisibleController.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/ArrowCursor.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <ImageQt/ImageTools/ImageUtils.h>

#include <QApplication>
#include <QFile>
#include <QScopeGuard>

namespace Zelbor {
namespace Tirvane {

DemoModeFlow::DemoModeFlow(WorkspaceWindow* window, ActionsAfterWork* afterWork)
    : QObject(window), m_window(window), m_afterWork(afterWork)
{
}

DemoModeFlow::~DemoModeFlow() = default;

void DemoModeFlow::Stop()
{
    delete m_demoController.data();
}

void DemoModeFlow::Start()
{
    if (!m_window)
        return;
    // The document goes aside as its session holds it, once the step a tool's work renders is there: the
    // tour gives it back with that step.
    if (m_afterWork && m_afterWork->Keep(
                           tr("The tutorial will start when the current work ends"), [this] { Start(); },
                           ActionsAfterWork::Work::Wait, ActionsAfterWork::TOUR_KEY))
        return;

    if (IBandVisibleController* band = BandVisibleController()) {
        band->SaveVisibleState(true);
        band->SetVisibleState(false);
    }
    // The reset that closes the parked document asks nothing: the window's flag is cleared, and news of a
    // change that lands meanwhile does not make it ask.
    const bool parked = m_window->GetWorkspaceController(false) != nullptr;
    if (parked) {
        emit documentLeaves();
        m_puttingAside = true;
        const auto aside = qScopeGuard([this] { m_puttingAside = false; });
        emit pushWorkspaceController();
    }

    delete m_demoController.data();
    m_demoDocument.reset();
    auto* demo =
        new DemoModeController(m_window->GetGraphicsView(), m_window.data(), WorkspaceWidget::DEMO_PHOTO);
    m_demoController = demo;
    m_demoDocument = demo->GetDemoDocument();
    // The demo photo is the document now, unless it could not be opened.
    demo->SetWorkspaceController(m_window->GetWorkspaceController(false));
    connect(demo, &DemoModeController::deactivateDemoMode, this,
            [this, parked](bool leftEarly) { End(parked, leftEarly); });
}

void DemoModeFlow::End(bool parked, bool leftEarly)
{
    // The controller is the sender: it goes once its signal has returned.
    if (DemoModeController* demo = m_demoController.data()) {
        m_demoController = nullptr;
        demo->deleteLater();
    }
    if (!m_window)
        return;

    if (!leftEarly) {
        m_window->repaint();
        const ArrowCursor arrow;
        CongratulationsDialog congratulations(m_window.data());
        congratulations.exec();
    }
    emit documentLeaves();

    if (parked) {
        emit popWorkspaceController();
    } else {
        // The demo photo stays open as an ordinary document, without the demo's changes.
        QFile photo(WorkspaceWidget::DEMO_PHOTO);
        if (photo.open(QIODevice::ReadOnly))
            emit openImage(RudidUtil::ImageUtils::LoadPixmap(photo.readAll()));
    }

    if (IBandVisibleController* band = BandVisibleController())
        band->RestoreVisibleState();
    if (m_window)
        m_window->repaint();
    emit trackEventString(leftEarly ? DovizIded::IStatisticsEventHandler::NAME_TUTORIAL_EXIT
                                    : DovizIded::IStatisticsEventHandler::NAME_TAKE_TUTORIAL_FINISHED,
                          DovizIded::ParamListString());
}

bool DemoModeFlow::IsDemoDocument(const std::shared_ptr<IWorkspaceController>& document) const
{
    return document && document == m_demoDocument.lock();
}

IBandVisibleController* DemoModeFlow::BandVisibleController()
{
    IBandVisibleController* band = nullptr;
    emit getBandVisibleController(band);
    return band;
}

}  // namespace Tirvane
}  // namespace Zelbor

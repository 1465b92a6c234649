/*
 * Answers two bus channels that decide which progress controller the current workspace reports to.
 * One channel builds a dialog or compact bar and keeps it in m_current and m_currentWidget, which
 * refer to the same object; the other passes on the controller of a bar made elsewhere without
 * storing that bar. Both slots do nothing when no workspace can be reached.
 */
#include <TirvaneUtil/UI/ProgressBar/ProgressBarController.h>

#include <TirvaneUtil/UI/ProgressBar/CompactProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBar.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScene.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <QGraphicsView>
#include <QList>

namespace Zelbor {
namespace Tirvane {

ProgressBarController::ProgressBarController(QObject* parent) : QObject(parent)
{
    // The leading 1 is the mark Qt's SLOT macro puts before a signature; the rest must match the
    // slot's declaration, which the compiler does not check.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SET_PROGRESS_BAR_WIDGET, this,
                                             "1OnSetProgressBarWidget(ProgressBarWidgetType)", false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SET_PROGRESS_BAR, this,
                                             "1OnSetProgressBar(const IProgressBar*)", false);
}

ProgressBarController::~ProgressBarController()
{
    DeleteCurrent();
}

IProgressBar* ProgressBarController::GetCurrentProgressBar() const
{
    // The widget's Qt parent may delete it first, which leaves m_current dangling, so the guarded
    // m_currentWidget decides.
    return m_currentWidget ? m_current : nullptr;
}

void ProgressBarController::DeleteCurrent()
{
    if (m_currentWidget)
        delete m_currentWidget.data();
    m_current = nullptr;
    m_currentWidget.clear();
}

void ProgressBarController::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
}

void ProgressBarController::OnSetProgressBarWidget(ProgressBarWidgetType type)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (type == ProgressBarWidgetType::None) {
        // The bar made earlier is kept; only the workspace stops reporting to it.
        document->SetProgressController(Core::g_ProgressControllerStub);
        return;
    }
    // Without a scene or a view the parent stays null, and the bar becomes a top-level widget.
    QWidget* parent = nullptr;
    if (QGraphicsScene* scene = document->GetScene()) {
        const QList<QGraphicsView*> views = scene->views();
        if (!views.isEmpty())
            parent = views.first();
    }
    if (type == ProgressBarWidgetType::Dialog) {
        DeleteCurrent();
        auto* dialog = new ProgressBar(parent, Qt::WindowFlags());
        m_current = dialog;
        m_currentWidget = dialog;
    } else if (type == ProgressBarWidgetType::Compact) {
        DeleteCurrent();
        auto* compact = new CompactProgressBar(parent);
        m_current = compact;
        m_currentWidget = compact;
    }
    if (IProgressBar* current = GetCurrentProgressBar())
        document->SetProgressController(current->GetProgressController());
}

void ProgressBarController::OnSetProgressBar(const IProgressBar* progressBar)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (document && progressBar)
        document->SetProgressController(progressBar->GetProgressController());
}

}  // namespace Tirvane
}  // namespace Zelbor

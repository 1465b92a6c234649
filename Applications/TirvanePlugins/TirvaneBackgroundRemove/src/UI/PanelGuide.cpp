/*
 * Shows the guide over the scene's first view and locks the panel until the guide is closed. Show
 * disables the controls and OnClosed enables them again, with the force flag carried from one to
 * the other. An unforced guide appears only while the stored preference is unset; a forced one
 * ignores it.
 */
#include "UI/PanelGuide.h"

#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/GuideWidget.h>

#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IScene.h>

#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QCoreApplication>
#include <QGraphicsView>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

const std::string SERIALIZE_GUIDE_DONT_SHOW = "bgGuideDontShowAnymore";
const std::string SERIALIZE_GUIDE_WIDGET = "bgGuideWidget";

// Null when the running application is not an App::Application; callers must check.
std::shared_ptr<App::ISettingsManager> Preferences()
{
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    return application ? application->GetSettingsManager() : nullptr;
}

}  // namespace

std::string PanelGuide::DontShowKey()
{
    return RudidUtil::Settings::Name(SERIALIZE_GUIDE_WIDGET, DovizIded::Settings::VALUE,
                                     SERIALIZE_GUIDE_DONT_SHOW);
}

void PanelGuide::Show(bool force)
{
    const std::shared_ptr<App::ISettingsManager> preferences = Preferences();
    // Without preferences nothing is remembered, so the guide is not held back.
    if (!force && preferences && preferences->GetBool(DontShowKey(), false))
        return;
    const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(false);
    IScene* scene = document ? document->GetScene() : nullptr;
    // Leaving here keeps the preference unset, so a later call can still show the guide.
    if (!scene || scene->views().isEmpty())
        return;
    QGraphicsView* view = scene->views().first();
    auto* guide = new GuideWidget(view);
    // The panel is the connection's context, so the handler goes away with it. The captured
    // PanelGuide must live until then.
    QObject::connect(guide, &GuideWidget::closed, &m_panel, [this, force] { OnClosed(force); });
    m_state.helpAction->setEnabled(false);
    m_ui.ancorsWidget->setEnabled(false);
    guide->show(m_ui.stackedWidget->currentIndex(), force);
    view->update();
    m_panel.setEnabled(false);
    // Set on showing, not on closing, and by a forced guide too, so either kind stops later
    // unforced ones.
    if (preferences)
        preferences->SetBool(DontShowKey(), true);
    if (force)
        m_panel.TrackOnce(DovizIded::IStatisticsEventHandler::NAME_HINT_CLICK,
                          {{DovizIded::IStatisticsEventHandler::KEY_HINT_NAME,
                            DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_BACKGROUND_RM_GUIDE}});
}

void PanelGuide::OnClosed(bool force)
{
    m_ui.ancorsWidget->setEnabled(true);
    m_state.helpAction->setEnabled(true);
    if (!force) {
        // After an unforced guide, the anchor of the current tooltip stays disabled, and the flag
        // records that the guide did this. It must come after ancorsWidget is enabled again. An
        // index without an anchor changes nothing.
        const auto anchor = m_state.guideAnchors.find(m_panel.GetTooltipIndex());
        if (anchor != m_state.guideAnchors.end() && anchor->second) {
            anchor->second->setEnabled(false);
            m_state.anchorDisabledByGuide = true;
        }
    }
    m_panel.setEnabled(true);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Shows at most one current info tip for the owner widget, replacing the previous one on each
 * request. It also filters the tip's events, so that turning the wheel over the tip still reaches
 * the owner's view.
 */
#include <TirvaneUtil/Utils/ToolTipManager.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <TirvanePluginsInt/IScalableView.h>

#include <QEvent>
#include <QWheelEvent>

namespace Zelbor {
namespace Tirvane {

IToolTip::~IToolTip() = default;

ToolTipManager::ToolTipManager(QWidget* owner) : QObject(nullptr), m_owner(owner) {}

ToolTipManager::~ToolTipManager() = default;

void ToolTipManager::showToolTip(IToolTipProvider* provider)
{
    // While disabled, even a null provider is ignored, so the current tip is kept.
    if (!m_enabled)
        return;
    // Deletion waits for the event loop, since the request may come from within the old tip's own
    // event handling.
    if (m_tip)
        m_tip->deleteLater();
    if (!provider) {
        m_tip = nullptr;
        return;
    }
    m_tip = new InfoTipWidget(provider, m_owner, nullptr, false, false);
    m_tip->anchorSides = InfoTipWidgetAbstract::AnchorBottom | InfoTipWidgetAbstract::AnchorRight;
    m_tip->placement = InfoTipWidgetAbstract::Inside;
    m_tip->offset = QPoint(30, 30);
    m_tip->closeTimeoutMs = CLOSE_TIMEOUT_MS;
    m_tip->alwaysCheckParent = true;
    m_tip->hide();
    m_tip->installEventFilter(this);
    m_tip->show(true);
}

void ToolTipManager::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // The tip is hidden, not dropped: CurrentTip still returns it, and enabling again does not
    // show it.
    if (!enabled && m_tip && m_tip->isVisible())
        m_tip->hide();
}

bool ToolTipManager::isEnabled() const
{
    return m_enabled;
}

InfoTipWidget* ToolTipManager::CurrentTip() const
{
    return m_tip;
}

bool ToolTipManager::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        if (auto* view = dynamic_cast<IScalableView*>(m_owner))
            view->HandleWheelEvent(static_cast<QWheelEvent*>(event));
    }
    // Nothing is consumed, so the tip handles the wheel event as well.
    return false;
}

}  // namespace Tirvane
}  // namespace Zelbor

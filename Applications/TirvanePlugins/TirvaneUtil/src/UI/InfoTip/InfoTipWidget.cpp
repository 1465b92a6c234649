/*
 * Shows info tips, either by themselves when the parent first appears or on request. The parent's
 * show and enable events lead to onCheckParentVisibility, which normally announces a tip once per
 * settings name in the process; the queued handler of that signal calls show if auto show is on.
 * An inactive main window delays the showing, and PrepareShow and hideEvent set and clear the
 * highlight around it. A second tip class closes when focus moves to another widget and marks
 * itself as not to be shown again.
 */
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>

#include "UI/ApplicationWindow.h"

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <set>

namespace Zelbor {
namespace Tirvane {

namespace {

// The settings names of the tips announced as shown in this process.
std::set<std::string> s_shownSettingsNames;

const char* const INFO_TIP_SHOWING = "InfoTipShowing";

// Without a main window there is nothing to wait for.
bool MainWindowActive()
{
    QMainWindow* window = ApplicationMainWindow();
    return !window || window->isActiveWindow();
}

}  // namespace

InfoTipWidget::InfoTipWidget(IToolTipProvider* provider, QWidget* parent, QWidget* highlightWidget,
                             bool watchParent, bool showOnce)
    : InfoTipWidgetBase(provider, parent), m_highlightWidget(highlightWidget), m_showOnce(showOnce)
{
    if (watchParent && parent)
        parent->installEventFilter(this);
    // The connection is queued so that the tip opens after the parent's Show event has been
    // handled. PrepareShow sets m_shownBefore, so auto show goes off after a showing.
    connect(
        this, &InfoTipWidget::parentShownFirstTime, this,
        [this] {
            if (m_autoShow)
                show(!m_showOnce);
            if (m_shownBefore)
                m_autoShow = false;
        },
        Qt::QueuedConnection);
    InfoTipWidget::ReloadState();
}

InfoTipWidget::~InfoTipWidget() = default;

std::string InfoTipWidget::ReloadState()
{
    const std::string name = InfoTipWidgetAbstract::ReloadState();
    m_shownBefore = s_shownSettingsNames.count(name) > 0;
    return name;
}

void InfoTipWidget::ActivateAutoShow()
{
    m_autoShow = true;
}

bool InfoTipWidget::ShownBefore() const
{
    return m_shownBefore;
}

void InfoTipWidget::onCheckParentVisibility()
{
    if (!m_provider)
        return;
    const std::string name = SettingsName();
    // Another tip of the same settings name may have been announced since this one was made.
    const bool announced = m_shownBefore || s_shownSettingsNames.count(name) > 0;
    QWidget* parent = parentWidget();
    // With two tips of one settings name, the first announcement enters the name; the second tip
    // then finds it and stays silent, unless alwaysCheckParent is set. The name is entered even
    // when auto show is off.
    if ((!announced || alwaysCheckParent) && !m_dontShowAnymore && parent && parent->isVisible() &&
        parent->isEnabled()) {
        emit parentShownFirstTime();
        s_shownSettingsNames.insert(name);
    }
}

bool InfoTipWidget::eventFilter(QObject* watched, QEvent* event)
{
    QMainWindow* mainWindow = ApplicationMainWindow();
    if (mainWindow && watched == mainWindow) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::ActivationChange || type == QEvent::WindowStateChange)
            hide();
        return false;
    }
    if (event->type() == QEvent::EnabledChange) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->isEnabled()) {
            if (isVisible())
                hide();
        } else if (!alwaysCheckParent || !m_shownBefore) {
            // The check runs 200 ms later, so a parent disabled or hidden again by then is passed
            // over. With alwaysCheckParent, a tip shown before does not come back by enabling
            // alone.
            QTimer::singleShot(200, this, &InfoTipWidget::onCheckParentVisibility);
        }
    } else if (event->type() == QEvent::Show) {
        onCheckParentVisibility();
    }
    return false;
}

void InfoTipWidget::show(bool showCheckbox)
{
    if (MainWindowActive()) {
        InfoTipWidgetAbstract::show(showCheckbox);
        return;
    }
    // A newer call replaces the one still waiting, so a single show follows, with the latest
    // showCheckbox.
    disconnect(m_waitForActive);
    m_waitForActive = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this, showCheckbox] {
        if (!MainWindowActive())
            return;
        disconnect(m_waitForActive);
        InfoTipWidgetAbstract::show(showCheckbox);
    });
}

void InfoTipWidget::PrepareShow(bool showCheckbox)
{
    m_shownBefore = true;
    if (m_highlightWidget)
        Util::ApplyWidgetStyle(m_highlightWidget, QStringLiteral("true"), INFO_TIP_SHOWING);
    if (QMainWindow* window = ApplicationMainWindow())
        window->installEventFilter(this);
    InfoTipWidgetAbstract::PrepareShow(showCheckbox);
}

void InfoTipWidget::hideEvent(QHideEvent* event)
{
    InfoTipWidgetBase::hideEvent(event);
    if (m_highlightWidget)
        Util::ApplyWidgetStyle(m_highlightWidget, QString(), INFO_TIP_SHOWING);
    // Checking the box fires toggled, whose handler in the base class stores the choice in the
    // settings.
    if (m_showOnce)
        m_checkBox->setChecked(true);
    emit hidden();
}

const std::string InfoTipWidgetOnceShow::IGNORE_FOCUS_CHANGED_PROPERTY;

InfoTipWidgetOnceShow::InfoTipWidgetOnceShow(IToolTipProvider* provider, QWidget* parent)
    : InfoTipWidgetBase(provider, parent)
{
    ReloadState();
    // A null now means no widget has the focus, as when the application loses it; the tip stays
    // open then.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && !now->property(IGNORE_FOCUS_CHANGED_PROPERTY.c_str()).toBool() && now != this)
            hide();
    });
}

void InfoTipWidgetOnceShow::SetAncorWidget(QWidget* anchor)
{
    m_anchorWidget = anchor;
}

void InfoTipWidgetOnceShow::PrepareShow(bool showCheckbox)
{
    InfoTipWidgetAbstract::PrepareShow(showCheckbox);
    // Set in memory, leaving the checkbox alone, so nothing is saved. Until ReloadState reads the
    // settings again, show(true) is refused while show(false) still works.
    m_dontShowAnymore = true;
}

// Replaces the base's hide on focus loss, leaving the decision to the focusChanged handler.
void InfoTipWidgetOnceShow::focusOutEvent(QFocusEvent*) {}

}  // namespace Tirvane
}  // namespace Zelbor

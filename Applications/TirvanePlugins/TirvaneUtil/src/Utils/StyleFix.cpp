/*
 * Keeps style state up to date for widgets that style sheets alone do not cover: a hover property
 * on buttons and a reduced opacity on disabled widgets. TrackHover and TrackOpacity both enter the
 * widget through AddWidget, which stores its settings and installs this object as its event
 * filter. From then on eventFilter drives everything, looking up the settings by widget pointer.
 * Hover can be shared by a named group, whose members are cleared together. Entries go away when
 * the widget is destroyed.
 */
#include <TirvaneUtil/Utils/StyleFix.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

StyleFix::StyleFix(QObject* parent) : QObject(parent) {}

StyleFix* StyleFix::Instance()
{
    static StyleFix instance(nullptr);
    return &instance;
}

// The widget must not be null: both callers check before they come here. A widget tracked for
// hover and for opacity shares one settings entry, and the second destroyed handler then finds
// nothing left to remove.
StyleFix::StyleSettings& StyleFix::AddWidget(QPointer<QWidget> widget)
{
    QWidget* const raw = widget.data();
    StyleSettings& settings = m_settings[raw];
    // The raw pointer serves only as a map key here, because the widget is already being torn
    // down. Without the erase, a new widget at the same address would inherit these settings.
    connect(raw, &QObject::destroyed, this, [this, raw] {
        // The group lists hold guarded pointers, which the destruction has already cleared.
        for (auto& group : m_groups) {
            auto& members = group.second;
            members.erase(std::remove_if(members.begin(), members.end(),
                                         [](const QPointer<QWidget>& member) { return member.isNull(); }),
                          members.end());
        }
        m_settings.erase(raw);
    });
    raw->installEventFilter(this);
    return settings;
}

void StyleFix::TrackHover(QPointer<QWidget> widget, const QString& group)
{
    auto* button = qobject_cast<QAbstractButton*>(widget.data());
    if (!button)
        return;
    StyleSettings& settings = AddWidget(widget);
    settings.hoverTracked = true;
    settings.group = group;
    if (!group.isEmpty())
        m_groups[group].push_back(widget);
    // A click clears the highlight without the popup and disabled checks of eventFilter, which
    // ignores a Leave that arrives while either holds.
    connect(button, &QAbstractButton::clicked, this, [this, widget] {
        const auto found = m_settings.find(widget.data());
        if (widget && found != m_settings.end())
            SetProperty(widget, found->second, QStringLiteral("false"), PropertyConstants::HOVERED);
    });
}

void StyleFix::TrackOpacity(QPointer<QWidget> widget, double opacity)
{
    if (!widget)
        return;
    StyleSettings& settings = AddWidget(widget);
    settings.opacityTracked = true;
    settings.opacity = opacity;
}

// With an empty group the value goes to the widget alone, otherwise to each member of its group.
// With A and B in one group, entering A marks A alone, and leaving A sets both to "false".
void StyleFix::SetProperty(QPointer<QWidget> widget, const StyleSettings& settings, const QString& value,
                           const char* property)
{
    if (settings.group.isEmpty()) {
        Util::ApplyWidgetStyle(widget, value, property);
        return;
    }
    const auto group = m_groups.find(settings.group);
    if (group == m_groups.end())
        return;
    for (const QPointer<QWidget>& member : group->second)
        Util::ApplyWidgetStyle(member, value, property);
}

bool StyleFix::ApplyOpacity(QWidget* widget, const StyleSettings& settings)
{
    if (!settings.opacityTracked)
        return false;
    QGraphicsOpacityEffect* effect = nullptr;
    // Disabled with opacity 0.4 gives an effect at 0.4. Enabled, or with opacity 1.0, the pointer
    // stays null.
    if (!widget->isEnabled() && settings.opacity < 1.0) {
        effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(settings.opacity);
    }
    // The widget takes ownership of the effect and deletes the one it had; null just removes it.
    widget->setGraphicsEffect(effect);
    return true;
}

bool StyleFix::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const auto found = m_settings.find(widget);
    if (found == m_settings.end())
        return false;
    const StyleSettings& settings = found->second;
    const bool blocked = QApplication::activePopupWidget() || widget->testAttribute(Qt::WA_Disabled);
    switch (event->type()) {
        case QEvent::Enter:
            if (blocked || !settings.hoverTracked)
                return false;
            Util::ApplyWidgetStyle(widget, QStringLiteral("true"), PropertyConstants::HOVERED);
            return true;
        case QEvent::Leave:
            if (blocked || !settings.hoverTracked)
                return false;
            SetProperty(widget, settings, QStringLiteral("false"), PropertyConstants::HOVERED);
            return true;
        // A widget disabled before it was tracked sends no EnabledChange, so its opacity is set
        // when it is shown.
        case QEvent::Show:
            if (!widget->isEnabled())
                return ApplyOpacity(widget, settings);
            return false;
        case QEvent::EnabledChange:
            return ApplyOpacity(widget, settings);
        default:
            return false;
    }
}

}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Slider row that can lay its caption over the slider and highlights caption and spin box
 * together. Entering or leaving the widget sets the same hover property on both, so they react as
 * one control wherever the pointer is inside it.
 */
#include <TirvaneUtil/UI/Sliders/CompactSliderWidget.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/Sliders/ValidationSpinBox.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace Zelbor {
namespace Tirvane {

CompactSliderWidget::CompactSliderWidget(QWidget* parent, Qt::WindowFlags flags)
    : AbstractSliderWidget(parent, flags)
{
    // The base constructor must already have made the caption and the spin box, since both are
    // used here.
    setProperty("horizontalLayout", true);
    Label()->installEventFilter(this);
    SpinBox()->setProperty(InfoTipWidgetOnceShow::IGNORE_FOCUS_CHANGED_PROPERTY.c_str(), true);
}

// Call this once at most, and only while the slider has no layout, because a widget accepts a
// single one.
void CompactSliderWidget::ChangeLayoutToHorizontal()
{
    auto* content = new QFrame(Slider());
    content->setObjectName(QStringLiteral("contentFrame"));
    auto* box = new QHBoxLayout();
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The caption leaves its old layout first, so that two layouts do not manage it; setLayout
    // below then makes the frame its parent.
    if (layout())
        layout()->removeWidget(Label());
    box->addWidget(Label(), 0);
    // The expanding spacer takes the spare width and keeps the caption at its natural size on the
    // leading side.
    box->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    content->setLayout(box);
    // The frame follows the slider's size, so the caption stays over the groove; presses outside the
    // caption pass through the frame to the slider.
    auto* overlay = new QHBoxLayout(Slider());
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(content);
}

void CompactSliderWidget::SetStateCustomHover(bool hovered)
{
    const QString value = hovered ? QStringLiteral("true") : QStringLiteral("false");
    Util::ApplyWidgetStyle(Label(), value, PropertyConstants::HOVERED);
    Util::ApplyWidgetStyle(SpinBox(), value, PropertyConstants::HOVERED);
}

bool CompactSliderWidget::event(QEvent* event)
{
    // Moving onto a child widget sends no Leave to this one, so the highlight holds across
    // caption, slider and spin box.
    if (event->type() == QEvent::Enter)
        SetStateCustomHover(true);
    else if (event->type() == QEvent::Leave)
        SetStateCustomHover(false);
    return QFrame::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor

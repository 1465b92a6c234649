/*
 * Builds a two-page control in which a stack shows either a tool button or a labelled slider. A
 * click on the button turns to the slider page and reports the slider's current value as if it had
 * just been chosen. From then on slider movement goes out as valueChanging, and a mouse release or
 * the end of a wheel turn as valueChangeFinished. Code outside switches pages with ActivateButton
 * and ActivateSlider. It can also move the value, which is reported like a user's move, or the
 * range, which is not reported.
 */
#include <TirvaneRetouch/UI/SliderButtonWidget.h>

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

SliderButtonWidget::SliderButtonWidget(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setObjectName(QStringLiteral("SliderButtonWidget"));
    resize(173, 46);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stack);

    // Created without a parent, since addWidget below makes the stack its owner. The order of the
    // two addWidget calls fixes the page numbers: 0 is the button, 1 the slider.
    auto* buttonPage = new QWidget();
    buttonPage->setObjectName(QStringLiteral("buttonWidget"));
    auto* buttonLayout = new QVBoxLayout(buttonPage);
    buttonLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 14, 0, 0);
    m_button = new QToolButton(buttonPage);
    m_button->setObjectName(QStringLiteral("sliderButton"));
    m_button->setText(QStringLiteral("show slider"));
    m_button->setCheckable(false);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttonLayout->addWidget(m_button);
    m_stack->addWidget(buttonPage);

    auto* sliderPage = new QWidget();
    sliderPage->setObjectName(QStringLiteral("sliderWidget"));
    auto* sliderLayout = new QVBoxLayout(sliderPage);
    sliderLayout->setObjectName(QStringLiteral("verticalLayout"));
    sliderLayout->setSpacing(0);
    sliderLayout->setContentsMargins(0, 11, 0, 0);
    m_label = new QLabel(sliderPage);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setIndent(0);
    sliderLayout->addWidget(m_label);
    m_slider = new ClickSlider(sliderPage);
    m_slider->setObjectName(QStringLiteral("intensitySlider"));
    m_slider->setOrientation(Qt::Horizontal);
    m_slider->setMinimum(1);
    m_slider->setMaximum(100);
    m_slider->setValue(50);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sliderLayout->addWidget(m_slider);
    m_stack->addWidget(sliderPage);
    m_stack->setCurrentIndex(0);
    // The button and the label must both exist by now, because Retranslate writes to them.
    Retranslate();

    // Connected last, so that the starting range and the value 50 set above are not sent out as
    // changes.
    connect(m_button, &QToolButton::clicked, this, &SliderButtonWidget::OnClicked);
    connect(m_slider, &QSlider::valueChanged, this, &SliderButtonWidget::valueChanging);
    connect(m_slider, &QSlider::sliderReleased, this, &SliderButtonWidget::valueChangeFinished);
    connect(m_slider, &ClickSlider::wheelFinished, this, &SliderButtonWidget::valueChangeFinished);
}

SliderButtonWidget::~SliderButtonWidget() = default;

// Turning the page does not move the slider, so both signals are sent by hand. On a fresh widget
// listeners receive 50 and then the finish.
void SliderButtonWidget::OnClicked()
{
    ActivateSlider();
    emit valueChanging(m_slider->value());
    emit valueChangeFinished();
}

void SliderButtonWidget::ActivateButton() const
{
    m_stack->setCurrentIndex(0);
}

void SliderButtonWidget::ActivateSlider() const
{
    m_stack->setCurrentIndex(1);
}

// A different value comes out as valueChanging, an equal one emits nothing, and one outside the
// range is clamped. No valueChangeFinished follows.
void SliderButtonWidget::SetValue(int value) const
{
    m_slider->setValue(value);
}

// A new range can push the value along: 50 with a minimum of 60 becomes 60. Blocking the signals
// keeps that from looking like a user's choice, and restoring the earlier state respects a block
// the caller had already set.
void SliderButtonWidget::SetConstraint(int minimum, int maximum) const
{
    const bool blocked = m_slider->blockSignals(true);
    m_slider->setMinimum(minimum);
    m_slider->setMaximum(maximum);
    m_slider->blockSignals(blocked);
}

void SliderButtonWidget::setAccessibleName(const QString& name)
{
    QFrame::setAccessibleName(name);
    m_button->setText(name);
}

void SliderButtonWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

// The button's text is left alone here, so a name given through setAccessibleName survives a
// change of language.
void SliderButtonWidget::Retranslate()
{
    m_button->setToolTip(QCoreApplication::translate("SliderButtonWidget", "Click for face detection"));
    m_label->setText(QCoreApplication::translate("SliderButtonWidget", "Intensity"));
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Shows a single tutorial step in a fixed-width panel: its number, its texts, an optional
 * animation and the buttons that leave it. ConfigureUiForStep stores the step, switches the
 * controls to suit it and then measures the height. The buttons do not move the panel on; they
 * emit finishStep, and the step shown changes only when ConfigureUiForStep is called again.
 * UpdateNames rebuilds the texts from the stored step, so a language change can reuse it.
 */
#include <TirvaneUI/UI/Demo/DemoWidget.h>

#include "ui_DemoWidget.h"

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString GIF_PATH = QStringLiteral(":/TirvaneUI/Demo/Step_%1/Step_%1.gif");
// The step texts are looked up under the class's own name, not the form's.
const char* const STEP_TEXTS_CONTEXT = "Zelbor::Tirvane::DemoWidget";

}  // namespace

DemoWidget::DemoWidget(int stepCount, QWidget* parent)
    : WidgetWithArrowBase(parent), m_ui(new Ui_DemoWidget), m_stepCount(stepCount)
{
    m_ui->setupUi(this);
    // The form's width; each step's height follows its texts.
    setFixedWidth(width());
    m_ui->gifLabel->setContentsMargins(0, 0, 0, 0);
    // The first flag is true for Back and Next and false for Skip and Finish; the second is false
    // for Back alone. Skip and Finish therefore send the same signal.
    connect(m_ui->backButton, &QToolButton::clicked, this, [this] { emit finishStep(true, false); });
    connect(m_ui->nextButton, &QToolButton::clicked, this, [this] { emit finishStep(true, true); });
    connect(m_ui->skipButton, &QPushButton::clicked, this, [this] { emit finishStep(false, true); });
    connect(m_ui->finishButton, &QToolButton::clicked, this, [this] { emit finishStep(false, true); });
}

DemoWidget::~DemoWidget() = default;

void DemoWidget::ConfigureUiForStep(int step, bool showGif, const QString& margins)
{
    m_step = step;
    const QString number = QString::number(step);
    Util::ApplyWidgetStyle(m_ui->content, number, "StepNumber");
    Util::ApplyWidgetStyle(this, number, "StepNumber");
    setStyleSheet(QStringLiteral("margin: %1;").arg(margins));
    m_ui->content->setStyleSheet(QStringLiteral("margin: 0px;"));

    const bool last = step == m_stepCount;
    m_ui->backButton->setVisible(step != 1);
    m_ui->controlsWidget->setVisible(!last);
    m_ui->finishWidget->setVisible(last);
    m_ui->gifFrame->hide();
    // The frame was hidden just above, so a step whose animation fails to load shows none.
    if (showGif && m_ui->gifLabel->Init(GIF_PATH.arg(step), false))
        m_ui->gifFrame->show();
    UpdateNames();
    // The height the contents need, the wrapped texts at the panel's width included.
    ensurePolished();
    layout()->invalidate();
    layout()->activate();
    // The style sheet's margins narrow the contents: the texts wrap at the width left inside them.
    const int frame = height() - contentsRect().height();
    // With 20 pixels of frame and contents that wrap to 180, the panel needs 200; a size hint of
    // 170 alone would cut them off.
    const int wrapped = frame + m_ui->content->heightForWidth(contentsRect().width());
    resize(width(), std::max(sizeHint().height(), wrapped));
}

void DemoWidget::UpdateNames()
{
    m_ui->stepLabel->setText(
        m_ui->stepLabel->property("TEXT").toString().arg(m_step).arg(m_stepCount));
    const QByteArray description = QStringLiteral("StepDescription_%1").arg(m_step).toLatin1();
    const QByteArray gifDescription = QStringLiteral("GifDescription_%1").arg(m_step).toLatin1();
    m_ui->descriptionLabel->setText(QCoreApplication::translate(STEP_TEXTS_CONTEXT, description.constData()));
    m_ui->gifDescription->setText(QCoreApplication::translate(STEP_TEXTS_CONTEXT, gifDescription.constData()));
}

void DemoWidget::changeEvent(QEvent* event)
{
    WidgetWithArrowBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts the form's own texts back, so the step's texts have to be set after
        // it.
        m_ui->retranslateUi(this);
        UpdateNames();
    }
}

}  // namespace Tirvane
}  // namespace Zelbor

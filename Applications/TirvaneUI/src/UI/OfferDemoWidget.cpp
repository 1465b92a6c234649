#include <TirvaneUI/UI/OfferDemoWidget.h>

#include "ui_OfferDemoWidget.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString BG_PATH = QStringLiteral(":/TirvaneUI/Demo/offerDemo.png");

}  // namespace

OfferDemoWidget::OfferDemoWidget(QWidget* parent)
    : DropFrame(parent), m_ui(new Ui_OfferDemoWidget), m_background(BG_PATH)
{
    m_ui->setupUi(this);
    // The form hides the page first; the answer follows.
    connect(m_ui->startButton, &QToolButton::clicked, this, [this] { Close(true); });
    connect(m_ui->closeButton, &QToolButton::clicked, this, [this] { Close(false); });
}

OfferDemoWidget::~OfferDemoWidget() = default;

QToolButton* OfferDemoWidget::GetShowDemoButton() const
{
    return m_ui->startButton;
}

QToolButton* OfferDemoWidget::GetSkipButton() const
{
    return m_ui->closeButton;
}

void OfferDemoWidget::SetLabelsVisible(bool visible)
{
    m_ui->welcomeLabel->setVisible(visible);
    m_ui->offerLabel->setVisible(visible);
}

void OfferDemoWidget::resizeEvent(QResizeEvent* event)
{
    DropFrame::resizeEvent(event);
    // The labels come back with the next paint, once the picture fits the new size.
    SetLabelsVisible(false);
    if (!m_background.isNull())
        m_scaled = m_background.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
}

void OfferDemoWidget::paintEvent(QPaintEvent* event)
{
    DropFrame::paintEvent(event);
    SetLabelsVisible(true);
    if (m_scaled.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap((width() - 1) / 2 - (m_scaled.width() - 1) / 2, (height() - 1) / 2 - (m_scaled.height() - 1) / 2,
                       m_scaled);
}

void OfferDemoWidget::changeEvent(QEvent* event)
{
    DropFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void OfferDemoWidget::Close(bool showDemo)
{
    // The page goes away on the first answer: a second click before that must not answer again.
    if (m_closed)
        return;
    m_closed = true;
    emit closed(showDemo);
}

}  // namespace Tirvane
}  // namespace Zelbor

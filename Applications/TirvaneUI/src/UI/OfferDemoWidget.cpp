#include <TirvaneUI/UI/OfferDemoWidget.h>

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

OfferDemoWidget::OfferDemoWidget(QWidget* parent) : DropFrame(parent)
{
    setObjectName(QStringLiteral("offerDemoWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("offerTitleLabel"));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_titleLabel);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("offerTextLabel"));
    m_textLabel->setAlignment(Qt::AlignHCenter);
    m_textLabel->setWordWrap(true);
    layout->addWidget(m_textLabel);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_skipButton = new QToolButton(this);
    m_skipButton->setObjectName(QStringLiteral("skipDemoButton"));
    buttons->addWidget(m_skipButton);
    m_showDemoButton = new QToolButton(this);
    m_showDemoButton->setObjectName(QStringLiteral("showDemoButton"));
    buttons->addWidget(m_showDemoButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    connect(m_showDemoButton, &QToolButton::clicked, this, [this] { Close(true); });
    connect(m_skipButton, &QToolButton::clicked, this, [this] { Close(false); });
    Retranslate();
}

OfferDemoWidget::~OfferDemoWidget() = default;

void OfferDemoWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    DropFrame::changeEvent(event);
}

void OfferDemoWidget::Retranslate()
{
    m_titleLabel->setText(tr("Welcome!"));
    m_textLabel->setText(tr("Take a short tour with our demo photo, or drop your own image here."));
    m_showDemoButton->setText(tr("Show me the demo"));
    m_skipButton->setText(tr("Skip"));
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

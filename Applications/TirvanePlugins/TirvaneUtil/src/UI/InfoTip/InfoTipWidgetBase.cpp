/*
 * Lays out the body of an info tip: rich text, an optional animation, and a bottom row with the
 * checkbox and a link button. The constructor builds the frame and moves in the checkbox and close
 * button made by the base class; the content comes from the provider in PrepareUI at each showing
 * and in UpdateText after a language change. The provider may become null during the tip's life,
 * so it is tested before use.
 */
#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetBase.h>

#include <TirvaneUtil/UI/Controls/GifLabel.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Links/ILinksManager.h>

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

// The pointers own nothing: the widgets and layouts belong to the tip and go with it.
struct InfoTipWidgetBase::Ui
{
    QWidget* content = nullptr;
    QHBoxLayout* closeButtonLayout = nullptr;
    QLabel* tipInfoLabel = nullptr;
    GifLabel* gifLabel = nullptr;
    QFrame* bottomFrame = nullptr;
    QVBoxLayout* checkLayout = nullptr;
    QPushButton* learnMoreBtn = nullptr;
};

InfoTipWidgetBase::InfoTipWidgetBase(IToolTipProvider* provider, QWidget* parent)
    : InfoTipWidgetAbstract(provider, parent), m_ui(std::make_unique<Ui>())
{
    Ui& ui = *m_ui;
    // Goes to QObject directly, since the tip's own setObjectName would reload the state. The name
    // becomes the middle part of the settings name, so another text here would look up stored
    // choices under other keys.
    if (objectName().isEmpty())
        QObject::setObjectName(QStringLiteral("InfoTipWidgetBase"));
    resize(458, 137);
    setMinimumSize(458, 0);
    setMaximumSize(458, 16777215);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tip is held at its size hint: its height follows the text and shrinks when the animation
    // is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui.content = new QWidget(this);
    ui.content->setObjectName(QStringLiteral("content"));
    ui.content->setMinimumHeight(100);
    // The fixed-size layout takes the tip's size from its content: the content keeps the tip's width.
    ui.content->setMinimumWidth(458);
    auto* contentLayout = new QVBoxLayout(ui.content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* topRow = new QHBoxLayout();
    topRow->setObjectName(QStringLiteral("horizontalLayout"));
    topRow->setSpacing(0);
    topRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.closeButtonLayout = new QHBoxLayout();
    ui.closeButtonLayout->setObjectName(QStringLiteral("closeButtonLayout"));
    ui.closeButtonLayout->setSpacing(0);
    topRow->addLayout(ui.closeButtonLayout);
    contentLayout->addLayout(topRow);
    ui.tipInfoLabel = new QLabel(ui.content);
    ui.tipInfoLabel->setObjectName(QStringLiteral("tipInfoLabel"));
    ui.tipInfoLabel->setFrameShape(QFrame::NoFrame);
    ui.tipInfoLabel->setTextFormat(Qt::RichText);
    ui.tipInfoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.tipInfoLabel->setWordWrap(true);
    ui.tipInfoLabel->setMargin(0);
    ui.tipInfoLabel->setIndent(-1);
    // Links in the text are opened by Qt itself, unlike the button's link, which goes through the
    // links manager.
    ui.tipInfoLabel->setOpenExternalLinks(true);
    ui.tipInfoLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ui.tipInfoLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    ui.tipInfoLabel->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(ui.tipInfoLabel);
    ui.gifLabel = new GifLabel(ui.content);
    ui.gifLabel->setObjectName(QStringLiteral("gifLabel"));
    ui.gifLabel->setAlignment(Qt::AlignCenter);
    ui.gifLabel->setIndent(0);
    ui.gifLabel->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(ui.gifLabel);
    layout->addWidget(ui.content);
    ui.bottomFrame = new QFrame(this);
    ui.bottomFrame->setObjectName(QStringLiteral("bottomFrame"));
    auto* bottomLayout = new QHBoxLayout(ui.bottomFrame);
    bottomLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    bottomLayout->setSpacing(0);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    ui.checkLayout = new QVBoxLayout();
    ui.checkLayout->setObjectName(QStringLiteral("checkLayout"));
    ui.checkLayout->setSpacing(0);
    bottomLayout->addLayout(ui.checkLayout);
    bottomLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.learnMoreBtn = new QPushButton(ui.bottomFrame);
    ui.learnMoreBtn->setObjectName(QStringLiteral("learnMoreBtn"));
    ui.learnMoreBtn->setFlat(true);
    ui.learnMoreBtn->setText(QStringLiteral("Learn more"));
    bottomLayout->addWidget(ui.learnMoreBtn);
    layout->addWidget(ui.bottomFrame);
    // The label text set here lasts until PrepareUI or UpdateText asks the provider.
    Retranslate();

    // Adding the two controls to these layouts makes bottomFrame and content their parents in
    // place of the tip itself.
    ui.checkLayout->addWidget(m_checkBox);
    ui.closeButtonLayout->addWidget(m_closeButton);
    if (m_provider)
        ui.learnMoreBtn->setText(m_provider->GetLearnMoreUrl().second);
    connect(ui.learnMoreBtn, &QPushButton::clicked, this, [this] {
        if (!m_provider)
            return;
        const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
        if (const auto links = application ? application->GetLinksManager() : nullptr)
            links->OpenUrl(m_provider->GetLearnMoreUrl().first.toStdString());
    });
}

InfoTipWidgetBase::~InfoTipWidgetBase() = default;

// The label stays the tip's own; text set through it is replaced at the next showing if there is a
// provider.
QLabel* InfoTipWidgetBase::TextLabel() const
{
    return m_ui->tipInfoLabel;
}

GifLabel* InfoTipWidgetBase::AnimationLabel() const
{
    return m_ui->gifLabel;
}

QPushButton* InfoTipWidgetBase::LearnMoreButton() const
{
    return m_ui->learnMoreBtn;
}

void InfoTipWidgetBase::PrepareUI(bool showCheckbox)
{
    InfoTipWidgetAbstract::PrepareUI(showCheckbox);
    Ui& ui = *m_ui;
    if (!m_provider)
        return;
    ui.tipInfoLabel->setText(m_provider->GetDescription());
    const QString caption = m_provider->GetLearnMoreUrl().second;
    ui.learnMoreBtn->setText(caption);
    // The caption decides, not the address: a link with an empty caption is hidden.
    ui.learnMoreBtn->setVisible(!caption.isEmpty());
    // Hidden first, so that no animation from an earlier showing remains; it appears again only if
    // Init returns true.
    ui.gifLabel->hide();
    const QString animation = m_provider->GetAnimationPath();
    if (!animation.isEmpty())
        ui.gifLabel->setVisible(ui.gifLabel->Init(animation, false));
}

void InfoTipWidgetBase::UpdateText()
{
    InfoTipWidgetAbstract::UpdateText();
    if (!m_provider || !m_ui)
        return;
    m_ui->tipInfoLabel->setText(m_provider->GetDescription());
    m_ui->learnMoreBtn->setText(m_provider->GetLearnMoreUrl().second);
}

void InfoTipWidgetBase::changeEvent(QEvent* event)
{
    // Retranslate has to run first: it writes the placeholder text, which the base then replaces
    // through UpdateText. In the other order the placeholder would stay on view.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    InfoTipWidgetAbstract::changeEvent(event);
}

void InfoTipWidgetBase::Retranslate()
{
    m_ui->tipInfoLabel->setText(QCoreApplication::translate("InfoTipWidgetBase", "TextLabel"));
    // An animation cleared here is loaded again by the next PrepareUI.
    m_ui->gifLabel->clear();
}

}  // namespace Tirvane
}  // namespace Zelbor

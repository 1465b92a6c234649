/*
 * Builds a one-row widget: a caption label at the left, a stretching gap, and at the right an info
 * button with a tooltip bound to it. The constructor creates the row with default texts; Setup
 * then makes the tip, binds it to the button and keeps the untranslated context, caption and
 * description. Those kept strings are translated again on demand, so a language change can redo
 * the caption and GetDescription follows the language in use.
 */
#include <TirvaneUtil/UI/InfoTip/WidgetWithTooltipButton.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace Zelbor {
namespace Tirvane {

struct WidgetWithTooltipButton::Ui
{
    QLabel* label = nullptr;
    InfoTipStatisticButton* infoTipButton = nullptr;
};

WidgetWithTooltipButton::WidgetWithTooltipButton(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui>())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetWithTooltipButton"));
    resize(189, 23);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_ui->label = new QLabel(this);
    m_ui->label->setObjectName(QStringLiteral("label"));
    grid->addWidget(m_ui->label, 0, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    m_ui->infoTipButton = new InfoTipStatisticButton(this);
    m_ui->infoTipButton->setObjectName(QStringLiteral("infoTipButton"));
    grid->addWidget(m_ui->infoTipButton, 0, 2);
    Retranslate();
}

WidgetWithTooltipButton::~WidgetWithTooltipButton() = default;

void WidgetWithTooltipButton::Setup(TooltipInfo&& info)
{
    // Setup may run again: the tip of the earlier call is deleted first, and on a first call
    // deleting null does nothing. The new tip has to exist before the button's own Setup receives
    // it.
    delete m_tip.data();
    m_tip = new InfoTipWidget(this, this, m_ui->infoTipButton, false, false);
    m_tip->setObjectName(info.objectName);
    m_tip->offset = info.offset;
    m_tip->anchorSides = InfoTipWidgetAbstract::AnchorBottom | InfoTipWidgetAbstract::AnchorLeft;

    m_ui->label->setText(QCoreApplication::translate(info.context, info.caption));

    m_ui->infoTipButton->Setup(m_tip, info.addToHelpMenu, info.toolName);
    m_ui->infoTipButton->SetStatisticToolName(info.hintName);

    m_context = info.context;
    m_caption = info.caption;
    m_description = info.description;
}

QString WidgetWithTooltipButton::GetDescription() const
{
    return QCoreApplication::translate(m_context, m_description);
}

// The name comes from the dynamic meta-object, so a subclass with Q_OBJECT reports its own class,
// and renaming that class changes the name returned.
std::string WidgetWithTooltipButton::GetSettingsName() const
{
    return metaObject()->className();
}

QLabel* WidgetWithTooltipButton::Label() const
{
    return m_ui->label;
}

InfoTipStatisticButton* WidgetWithTooltipButton::InfoButton() const
{
    return m_ui->infoTipButton;
}

InfoTipWidget* WidgetWithTooltipButton::Tip() const
{
    return m_tip;
}

void WidgetWithTooltipButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
        // Retranslate has just put the default text into the label, so the caption given to Setup
        // must be written after it. An empty caption leaves the default text in place.
        if (m_caption[0] != '\0')
            m_ui->label->setText(QCoreApplication::translate(m_context, m_caption));
    }
}

void WidgetWithTooltipButton::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("WidgetWithTooltipButton", "Form"));
    m_ui->infoTipButton->setText(QString());
    Util::ApplyWidgetStyle(m_ui->infoTipButton,
                           QCoreApplication::translate("WidgetWithTooltipButton", "hintButton"), "styleTag");
    m_ui->label->setText(QCoreApplication::translate("WidgetWithTooltipButton", "Fast enhance"));
}

}  // namespace Tirvane
}  // namespace Zelbor

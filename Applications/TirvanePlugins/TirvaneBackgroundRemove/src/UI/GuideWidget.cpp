/*
 * Shows a three-step guide over the parent widget: each step is a card with text, small icons and
 * an animation, and one card at a time is highlighted. GuideWidget builds the cards, fills in
 * their texts and closes on a button, a key press or lost focus. A card lights up by itself under
 * the pointer and reports it, and the guide then puts out the others. Showing and hiding are
 * announced on the bus through setActivated, with hideEvent as the common end of the ways to
 * close.
 */
#include <TirvaneBackgroundRemove/UI/GuideWidget.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

// Cards are found again by this name, counted from 1: the second card is "step2Frame". The
// constructor, UpdateText and ForceActivateBacklight depend on it.
const QString NAME_FRAME_STEP = QStringLiteral("step%1Frame");
const QString IMAGE_TAG = QStringLiteral("<img src=\"%1\"/>");
const QString LINE_BREAK = QStringLiteral("<br/>");
const QString GIF_PATH = QStringLiteral(":/TirvaneBackgroundRemove/Background/GuideWidget/GIFs/%1.gif");
const QString NORMAL_STATE = QStringLiteral("normal");
const QString CUSTOM_STATE = QStringLiteral("custom");
// Has to stay above the icon paths built from it, since constants in one source file are
// initialised from top to bottom.
const QString ICONS = QStringLiteral(":/TirvaneBackgroundRemove/Background/GuideWidget/smalIcons/");
const QString ICON_BRUSH_PLUS_NORMAL = ICONS + QStringLiteral("brushPlus/normal.png");
const QString ICON_BRUSH_PLUS_HOVER = ICONS + QStringLiteral("brushPlus/hover.png");
const QString ICON_BRUSH_MINUS_NORMAL = ICONS + QStringLiteral("brushMinus/normal.png");
const QString ICON_BRUSH_MINUS_HOVER = ICONS + QStringLiteral("brushMinus/hover.png");
const QString ICON_LASSO_PLUS_NORMAL = ICONS + QStringLiteral("lassoPlus/normal.png");
const QString ICON_LASSO_PLUS_HOVER = ICONS + QStringLiteral("lassoPlus/hover.png");
const QString ICON_LASSO_MINUS_NORMAL = ICONS + QStringLiteral("lassoMinus/normal.png");
const QString ICON_LASSO_MINUS_HOVER = ICONS + QStringLiteral("lassoMinus/hover.png");
const QString ICON_EDGE_NORMAL = ICONS + QStringLiteral("edge/normal.png");
const QString ICON_EDGE_HOVER = ICONS + QStringLiteral("edge/hover.png");
constexpr int CLOSE_HOLD_MS = 3000;

// The context must equal the class's full name, because FillIcons looks the text up through
// GuideWidget::tr. Places %1 to %4 are filled in the order of the icon lists in UpdateText: brush
// plus, brush minus, lasso plus, lasso minus.
const char* const STEP1_TEXT = QT_TRANSLATE_NOOP(
    "Zelbor::Tirvane::TirvaneBackgroundRemove::GuideWidget",
    "<html><head/><body>\t\t\t\t\t\t\t\t\t\t\t<style> P { margin-bottom: 18px; } "
    "</style>\t\t\t\t\t\t\t\t\t\t\t"
    "<P>A. Brush. Use %1 to mark the foreground<br/>object you want to keep and %2 to mark "
    "the<br/>background "
    "areas.</P>\t\t\t\t\t\t\t\t\t\t\t<P>B. Lasso. Use %3 to outline the object and<br/>%4 to outline "
    "background "
    "areas.</P>\t\t\t\t\t\t\t\t\t\t\t<P>C. Click \"Next Step\".</P>\t\t\t\t\t\t\t\t\t\t</body></html>");
// Here %1 and %2 are the plus and minus brushes and %3 is the edge icon, so the card's lists have
// three entries.
const char* const STEP2_TEXT = QT_TRANSLATE_NOOP(
    "Zelbor::Tirvane::TirvaneBackgroundRemove::GuideWidget",
    "<html><head/><body>\t\t\t\t\t\t\t\t\t\t\t<style> P { margin-bottom: 18px; } "
    "</style>\t\t\t\t\t\t\t\t\t\t\t"
    "<style> PSmall { margin-bottom: 16px; } </style>\t\t\t\t\t\t\t\t\t\t\t<PSmall>A. Use the Mask Brush  to "
    "correct the<br/>selected area. %1 adds to the mask, %2<br/>subtracts from "
    "it.</PSmall>\t\t\t\t\t\t\t\t\t\t\t"
    "<P>B. Refine the selection using the %3 Refine<br/>brush if needed.</P>\t\t\t\t\t\t\t\t\t\t\t<P>C. "
    "Click "
    "\"Next Step\".</P>\t\t\t\t\t\t\t\t\t\t</body></html>");
const char* const STEP3_TEXT = QT_TRANSLATE_NOOP(
    "Zelbor::Tirvane::TirvaneBackgroundRemove::GuideWidget",
    "<html><head/><body>\t\t\t\t\t\t\t\t\t\t\t<style> P { margin-bottom: 18px; } "
    "</style>\t\t\t\t\t\t\t\t\t\t\t"
    "<P>A. Choose the background color or click \"Add<br/>Image\".</P>\t\t\t\t\t\t\t\t\t\t\t<P>B. Blend and "
    "shift the edges if needed using<br/>the \"Blur edges\" and \"Shift edges\" "
    "sliders.</P>\t\t\t\t\t\t\t\t\t\t\t"
    "<P>C. Click \"Apply\".</P>\t\t\t\t\t\t\t\t\t\t</body></html>");

// The card text with its icons. Its fixed line breaks suit only a wide card: the card's label wraps the text
// at its own width instead.
QString FillIcons(const char* text, const QStringList& icons)
{
    // Each arg call replaces the lowest place still left: the first icon goes to %1, the next to
    // %2, and so on. The icon paths hold no places of their own, so one inserted earlier is not
    // touched by the next. An empty list leaves the text as it is.
    QString filled = GuideWidget::tr(text);
    for (const QString& icon : icons)
        filled = filled.arg(IMAGE_TAG.arg(icon));
    return filled.replace(LINE_BREAK, QStringLiteral(" "));
}

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

GifLabelWithPlayIcon::GifLabelWithPlayIcon(QWidget* parent) : GifLabel(parent)
{
    m_playLabel = new QLabel(this);
    m_playLabel->setObjectName(QStringLiteral("playLabel"));
}

GifLabelWithPlayIcon::~GifLabelWithPlayIcon() = default;

void GifLabelWithPlayIcon::enterEvent(QEvent* event)
{
    // The play label shows only while the pointer is away from the animation; leaveEvent brings it
    // back.
    if (m_playLabel)
        m_playLabel->hide();
    GifLabel::enterEvent(event);
}

void GifLabelWithPlayIcon::leaveEvent(QEvent* event)
{
    if (m_playLabel)
        m_playLabel->show();
    GifLabel::leaveEvent(event);
}

GuideInfoTipWidget::GuideInfoTipWidget(QWidget* parent) : QFrame(parent)
{
    resize(324, 350);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heads = new QVBoxLayout;
    heads->setSpacing(4);
    heads->setContentsMargins(0, 0, 0, 12);
    // The words given to these labels are placeholders, which GuideWidget::UpdateText replaces
    // before the guide is shown.
    m_head = NamedLabel(this, "headLabel", QStringLiteral("Head"));
    m_caption = NamedLabel(this, "captureLabel", QStringLiteral("Capture"));
    heads->addWidget(m_head);
    heads->addWidget(m_caption);
    layout->addLayout(heads);
    m_info = NamedLabel(this, "infoLabel", QStringLiteral("Info"));
    layout->addWidget(m_info);
    // The guide covers the workspace view, which is narrow in a small window: the card texts break where
    // the card ends rather than being cut off there.
    for (QLabel* label : {m_head, m_caption, m_info})
        label->setWordWrap(true);
    // Takes up the spare height, so the animations sit at the bottom of the cards however long the
    // texts above are.
    layout->addStretch();
    auto* gifRow = new QHBoxLayout;
    gifRow->setSpacing(0);
    m_gif = new GifLabelWithPlayIcon(this);
    m_gif->setObjectName(QStringLiteral("gifLabel"));
    m_gif->setText(QStringLiteral("Gif"));
    gifRow->addWidget(m_gif);
    gifRow->addStretch();
    layout->addLayout(gifRow);
}

GuideInfoTipWidget::~GuideInfoTipWidget() = default;

void GuideInfoTipWidget::SetText(const QString& head, const QString& caption, const QString& info,
                                 const QString& highlightedInfo)
{
    m_head->setText(head);
    m_caption->setText(caption);
    m_normalText = info;
    m_highlightedText = highlightedInfo;
    // Chosen by where the pointer is, so a text replaced while the pointer rests on the card keeps
    // its highlighted icons.
    UpdateInfoText(underMouse());
}

void GuideInfoTipWidget::UpdateInfoText(bool highlighted)
{
    m_info->setText(highlighted ? m_highlightedText : m_normalText);
}

void GuideInfoTipWidget::SetGifPath(const QString& path)
{
    m_gif->Init(path, true);
}

// Called by the pointer entering or leaving and by GuideWidget for a step to point out. The signal
// comes last, so a receiver that asks BacklightIsActive gets the new state.
void GuideInfoTipWidget::ActivateBacklight(bool on)
{
    m_highlighted = on;
    UpdateInfoText(on);
    SetStyleProperty(on ? CUSTOM_STATE : NORMAL_STATE);
    emit backlightActivated(on);
}

void GuideInfoTipWidget::SetStyleProperty(const QString& state)
{
    // The search goes through nested children, so the play label inside the animation changes its
    // style as well.
    for (QLabel* label : findChildren<QLabel*>())
        Util::ApplyWidgetStyle(label, state, "SubStyle");
}

void GuideInfoTipWidget::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    ActivateBacklight(true);
}

void GuideInfoTipWidget::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    ActivateBacklight(false);
}

GuideWidget::GuideWidget(QWidget* parent) : QFrame(parent)
{
    resize(937, 476);
    setFocusPolicy(Qt::ClickFocus);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* closeFrame = new QFrame(this);
    closeFrame->setObjectName(QStringLiteral("closeFrame"));
    closeFrame->setFrameShape(QFrame::NoFrame);
    auto* closeRow = new QHBoxLayout(closeFrame);
    closeRow->setSpacing(0);
    closeRow->setContentsMargins(0, 12, 12, 0);
    closeRow->addStretch();
    m_closeButton = new QToolButton(closeFrame);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Held back, the button keeps its room: the guide does not move up and down under the pointer.
    QSizePolicy closePolicy = m_closeButton->sizePolicy();
    closePolicy.setRetainSizeWhenHidden(true);
    m_closeButton->setSizePolicy(closePolicy);
    closeRow->addWidget(m_closeButton);
    grid->addWidget(closeFrame, 0, 0, 1, 3);
    // The odd rows 1, 3, 5 and 7 are empty and share the spare height equally, which spreads the
    // title, the cards and the button over the guide.
    grid->setRowStretch(1, 1);
    m_title = NamedLabel(this, "labelTitle", QString());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setIndent(0);
    grid->addWidget(m_title, 2, 1);
    grid->setRowStretch(3, 1);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(0);
    cards->addStretch();
    for (int step = 1; step <= 3; ++step) {
        auto* card = new GuideInfoTipWidget(this);
        card->setObjectName(NAME_FRAME_STEP.arg(step));
        card->setFrameShape(QFrame::NoFrame);
        card->setMinimumSize(50, 0);
        cards->addWidget(card);
        cards->addStretch();
        // Separators go between cards only: one after the first, one after the second and none
        // after the third.
        if (step < 3) {
            auto* line = new QFrame(this);
            line->setObjectName(step == 1 ? QStringLiteral("line") : QStringLiteral("line_2"));
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            cards->addWidget(line);
            cards->addStretch();
        }
    }
    grid->addLayout(cards, 4, 1);
    grid->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    m_understandButton = new QToolButton(this);
    m_understandButton->setObjectName(QStringLiteral("understandButton"));
    m_understandButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    buttons->addWidget(m_understandButton);
    grid->addLayout(buttons, 6, 1);
    grid->setRowStretch(7, 1);
    Retranslate();

    // The cards were created with these names just above, so the lookups find them.
    findChild<GuideInfoTipWidget*>(NAME_FRAME_STEP.arg(1))->SetGifPath(GIF_PATH.arg(QStringLiteral("1")));
    findChild<GuideInfoTipWidget*>(NAME_FRAME_STEP.arg(2))->SetGifPath(GIF_PATH.arg(QStringLiteral("2")));
    findChild<GuideInfoTipWidget*>(NAME_FRAME_STEP.arg(3))->SetGifPath(GIF_PATH.arg(QStringLiteral("3_mac")));

    // The guide joins the parent's layout, or a new one if it has none, and so follows the
    // parent's size. The margins are cleared on an existing layout too, so that the guide reaches
    // the edges.
    if (parent) {
        QLayout* cover = parent->layout();
        if (!cover)
            cover = new QVBoxLayout(parent);
        cover->setContentsMargins(0, 0, 0, 0);
        cover->addWidget(this);
    }
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::GUIDE_WIDGET_ACTIVATED, this,
                                            SIGNAL(setActivated(bool)));
    // Closing hides the guide, hideEvent then emits closed, and the connection below turns that
    // into setActivated(false).
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    connect(m_understandButton, &QToolButton::clicked, this, &QWidget::close);
    connect(this, &GuideWidget::closed, this, [this] { emit setActivated(false); });
    UpdateText();

    // Collected after the three cards exist; ForceActivateBacklight and the handlers below go
    // through this list.
    m_cards = findChildren<GuideInfoTipWidget*>();
    for (GuideInfoTipWidget* card : m_cards)
        connect(card, &GuideInfoTipWidget::backlightActivated, this, [this, card](bool) {
            for (GuideInfoTipWidget* other : m_cards) {
                if (other == card || !other->BacklightIsActive())
                    continue;
                // Without the block, the card being put out would report too, and this same
                // handler would run for it and put out the card just lit. With card 1 lit and the
                // pointer entering card 2, card 2 reports, card 1 goes dark silently and card 2
                // stays lit. The earlier blocking state is restored afterwards.
                const bool blocked = other->blockSignals(true);
                other->ActivateBacklight(false);
                other->blockSignals(blocked);
            }
        });
}

GuideWidget::~GuideWidget() = default;

void GuideWidget::Retranslate()
{
    // A letter that looks like a cross, used as the close sign; it is not translated.
    m_closeButton->setText(QString(QChar(0x0445)));
    // These texts use the plain context "GuideWidget", not the full class name used for the cards,
    // so their translations are found under that name only.
    m_title->setText(QCoreApplication::translate("GuideWidget", "How to erase and change photo background"));
    m_understandButton->setText(QCoreApplication::translate("GuideWidget", "I understand"));
}

void GuideWidget::UpdateText()
{
    struct Card
    {
        int step;
        const char* head;
        const char* caption;
        const char* text;
        QStringList normal;
        QStringList hover;
    };
    // The two icon lists of a card must match in length and order with the places in its text,
    // since the same text is filled once from each.
    const Card cards[] = {
        {1,
         QT_TR_NOOP("Step 1"),
         QT_TR_NOOP("Select the object"),
         STEP1_TEXT,
         {ICON_BRUSH_PLUS_NORMAL, ICON_BRUSH_MINUS_NORMAL, ICON_LASSO_PLUS_NORMAL, ICON_LASSO_MINUS_NORMAL},
         {ICON_BRUSH_PLUS_HOVER, ICON_BRUSH_MINUS_HOVER, ICON_LASSO_PLUS_HOVER, ICON_LASSO_MINUS_HOVER}},
        {2,
         QT_TR_NOOP("Step 2"),
         QT_TR_NOOP("Adjust edges"),
         STEP2_TEXT,
         {ICON_BRUSH_PLUS_NORMAL, ICON_BRUSH_MINUS_NORMAL, ICON_EDGE_NORMAL},
         {ICON_BRUSH_PLUS_HOVER, ICON_BRUSH_MINUS_HOVER, ICON_EDGE_HOVER}},
        {3, QT_TR_NOOP("Step 3"), QT_TR_NOOP("Replace background"), STEP3_TEXT, {}, {}},
    };
    for (const Card& card : cards) {
        auto* widget = findChild<GuideInfoTipWidget*>(NAME_FRAME_STEP.arg(card.step));
        if (!widget)
            continue;
        widget->SetText(tr(card.head), tr(card.caption), FillIcons(card.text, card.normal),
                        FillIcons(card.text, card.hover));
    }
}

// The step counts from 0 while the card names count from 1: show(1, true) lights "step2Frame". A
// negative step lights no card.
void GuideWidget::show(int step, bool closeAvailable)
{
    if (step >= 0)
        ForceActivateBacklight(step);
    QFrame::show();
    // The guide needs the focus to receive the key press, or the loss of focus, that closes it.
    setFocus(Qt::OtherFocusReason);
    emit setActivated(true);
    // Holds the two buttons back for 3000 ms; a key press or lost focus still closes the guide in
    // that time. The timer is tied to this object and does not fire once the guide is destroyed.
    if (!closeAvailable) {
        SetCloseAvailable(false);
        QTimer::singleShot(CLOSE_HOLD_MS, this, [this] { SetCloseAvailable(true); });
    }
}

void GuideWidget::ForceActivateBacklight(int step)
{
    const QString name = NAME_FRAME_STEP.arg(step + 1);
    for (GuideInfoTipWidget* card : m_cards)
        if (card->objectName() == name) {
            card->ActivateBacklight(true);
            return;
        }
}

void GuideWidget::SetCloseAvailable(bool available)
{
    // The two buttons are held back differently: the close button disappears but keeps its room,
    // the other stays in view and is disabled.
    m_closeButton->setVisible(available);
    m_understandButton->setEnabled(available);
}

void GuideWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Retranslate covers the title and the buttons, UpdateText the cards; a language change
        // needs both.
        Retranslate();
        UpdateText();
    }
}

void GuideWidget::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Sent whichever way the guide is hidden, so setActivated(false) also goes out when it
    // disappears without one of its buttons being used.
    emit closed();
}

void GuideWidget::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    // A click elsewhere that takes the focus is enough to dismiss the guide.
    close();
}

// Whichever key is pressed closes the guide; the key itself is not looked at or passed on to the
// base class.
void GuideWidget::keyPressEvent(QKeyEvent*)
{
    close();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Shows a card with a picture on the left and a text above a link line on the right, and reports a
 * mouse release on it as a click. Texts are kept untranslated and shown through the translator, so
 * a language change can show them anew. The picture is only noted until the card has been painted
 * once; after that first paint a queued call loads it, and later data is loaded at once. Mouse and
 * enter or leave events only switch the style hint that the style sheet can match.
 */
#include <TirvaneUI/UI/ClickableTextImageLabel.h>

#include <TirvaneUtil/UI/Controls/ElidedLabel.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace {
const char* const CardStyleProperty = "styleHint";
}

// Holds the card's child widgets and layouts. The widgets are created with the card as parent, so
// Qt deletes them with it and the pointers here own nothing.
struct ClickableTextImageLabel::Form
{
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* imageLabel = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* textLabel = nullptr;
    ElidedLabel* linkLabel = nullptr;

    void SetupUi(QWidget* card)
    {
        card->setObjectName(QStringLiteral("ClickableTextImageLabel"));
        card->resize(377, 68);
        horizontalLayout = new QHBoxLayout(card);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(12);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        imageLabel = new QLabel(card);
        imageLabel->setObjectName(QStringLiteral("imageLabel"));
        imageLabel->setFrameShape(QFrame::NoFrame);
        imageLabel->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(imageLabel);

        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        // The left layout margin of the current style is used on both sides, so the text column
        // stays symmetric.
        const int side = card->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        verticalLayout->setContentsMargins(side, 12, side, 12);
        textLabel = new QLabel(card);
        // The card can show a file path: always as written, never as markup.
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setObjectName(QStringLiteral("textLabel"));
        verticalLayout->addWidget(textLabel);
        linkLabel = new ElidedLabel(card);
        linkLabel->setObjectName(QStringLiteral("linkLabel"));
        linkLabel->setFrameShape(QFrame::NoFrame);
        linkLabel->setFrameShadow(QFrame::Plain);
        linkLabel->SetAlignment(Qt::AlignBottom);
        verticalLayout->addWidget(linkLabel);
        horizontalLayout->addLayout(verticalLayout);
    }

    // Leaves both text lines empty, so ShowTexts has to run afterwards whenever the card already
    // holds data.
    void RetranslateUi(QWidget* card)
    {
        card->setWindowTitle(QCoreApplication::translate("ClickableTextImageLabel", "Form"));
        textLabel->clear();
        linkLabel->SetOriginText(QString());
    }
};

ClickableTextImageLabel::ClickableTextImageLabel(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Form>())
{
    m_form->SetupUi(this);
    m_form->RetranslateUi(this);
    m_form->linkLabel->SetAlignment(Qt::AlignBottom);
}

ClickableTextImageLabel::~ClickableTextImageLabel() = default;

void ClickableTextImageLabel::setData(const QString& imagePath, const QSize& size, const QString& text,
                                      const QString& linkText)
{
    // Only the path and size are stored here. Before the first paint the label is cleared, so no
    // earlier picture stays visible while the new one waits; a second call before that paint
    // simply replaces the first.
    m_picturePath = imagePath;
    m_pictureSize = size;
    m_picturePending = true;
    if (m_painted)
        ShowPicture();
    else
        m_form->imageLabel->clear();

    m_text = text;
    m_linkText = linkText;
    ShowTexts();
}

// Hands the same hint to the picture, the link line and the card, leaving the text label out. An
// empty string stands for the normal look.
void ClickableTextImageLabel::ApplyStyle(const QString& style)
{
    Util::ApplyWidgetStyle(m_form->imageLabel, style, CardStyleProperty);
    Util::ApplyWidgetStyle(m_form->linkLabel, style, CardStyleProperty);
    Util::ApplyWidgetStyle(this, style, CardStyleProperty);
}

QLabel* ClickableTextImageLabel::GetImageLabel() const
{
    // Loads a waiting picture first, so the caller gets a label with its pixmap even when the card
    // has never been painted.
    ShowPicture();
    return m_form->imageLabel;
}

QLabel* ClickableTextImageLabel::GetTextLabel() const
{
    return m_form->textLabel;
}

ElidedLabel* ClickableTextImageLabel::GetLinkLabel() const
{
    return m_form->linkLabel;
}

void ClickableTextImageLabel::mousePressEvent(QMouseEvent* event)
{
    ApplyStyle(QStringLiteral("pressed"));
    QWidget::mousePressEvent(event);
}

void ClickableTextImageLabel::mouseReleaseEvent(QMouseEvent* event)
{
    ApplyStyle(QString());
    QWidget::mouseReleaseEvent(event);
    // Emitted last, so receivers run when the pressed look has already been taken off.
    emit clicked();
}

void ClickableTextImageLabel::enterEvent(QEvent* event)
{
    ApplyStyle(QStringLiteral("hover"));
    QWidget::enterEvent(event);
}

void ClickableTextImageLabel::leaveEvent(QEvent* event)
{
    ApplyStyle(QString());
    QWidget::leaveEvent(event);
}

void ClickableTextImageLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The order matters: RetranslateUi empties the lines and ShowTexts then fills them from
        // the stored source texts.
        m_form->RetranslateUi(this);
        ShowTexts();
    }
    QWidget::changeEvent(event);
}

void ClickableTextImageLabel::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A plain QWidget subclass does not draw its style sheet background by itself; this primitive
    // does it.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        // The load is queued so that it does not hold up this paint. With the card as context
        // object, Qt drops the call if the card is destroyed first. If the picture gets loaded in
        // the meantime, the queued call finds nothing pending and returns.
        if (m_picturePending)
            QMetaObject::invokeMethod(
                this, [this] { ShowPicture(); }, Qt::QueuedConnection);
    }
}

// Loads the noted picture at most once per setData call; the pending flag is cleared before
// loading, so a failed load is not repeated. An empty path or a failed load puts a null pixmap on
// the label, which leaves it without a picture.
void ClickableTextImageLabel::ShowPicture() const
{
    if (!m_picturePending)
        return;
    m_picturePending = false;
    QPixmap picture =
        m_picturePath.isEmpty() ? QPixmap() : RudidUtil::ImageUtils::LoadPixmapBySuffix(m_picturePath);
    const QSize& size = m_pictureSize;
    if (!picture.isNull() && size.width() > 0 && size.height() > 0) {
        // The smaller whole quotient is taken so that neither side shrinks below the wanted size.
        // For a 1200x600 picture and a size of 100x100 that is min(12, 6) = 6, giving 200x100,
        // from which the middle 100x100 is cut starting at x = 50. A factor of 1 or 0 leaves the
        // picture as loaded: 190x190 for 100x100 stays 190x190.
        const int factor = std::min(picture.width() / size.width(), picture.height() / size.height());
        if (factor > 1) {
            picture = picture.scaled(picture.width() / factor, picture.height() / factor, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
            picture = picture.copy((picture.width() - size.width()) / 2,
                                   (picture.height() - size.height()) / 2, size.width(), size.height());
        }
    }
    m_form->imageLabel->setPixmap(picture);
}

void ClickableTextImageLabel::ShowTexts()
{
    // The stored text itself is the translation key; a text without a translation, such as a file
    // path, comes back unchanged.
    m_form->textLabel->setText(tr(m_text.toUtf8().constData()));
    m_form->linkLabel->SetOriginText(tr(m_linkText.toUtf8().constData()));
}

}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Draws a translated text over as many wrapped lines as fit the height and elides what is left on
 * the last one. The untranslated text stays in m_originText and also serves as the tooltip. Text,
 * language, font and style changes recompute the geometry, because the size hints depend on the
 * text width or line height.
 */
#include <TirvaneUtil/UI/Controls/ElidedLabel.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {

ElidedLabel::ElidedLabel(QWidget* parent) : QFrame(parent) {}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::SetOriginText(const QString& text)
{
    m_originText = text;
    updateGeometry();
    update();
    setToolTip(text);
}

QString ElidedLabel::GetOriginText() const
{
    return m_originText;
}

int ElidedLabel::Width() const
{
    return width();
}

void ElidedLabel::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        // A file path may stand here: shown as written, never as markup.
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<p style='white-space:pre'>") + toolTip().toHtmlEscaped() +
                               QStringLiteral("</p>"),
                           this);
        // Returning here keeps the base class from showing the tooltip a second time.
        return true;
    }
    return QFrame::event(event);
}

QString ElidedLabel::TranslatedText() const
{
    // Translations are looked up under the fixed context QFrame; unknown text comes back as it is.
    return QCoreApplication::translate("QFrame", m_originText.toUtf8().constData());
}

// Asks for a single line: an advance of 80, line spacing of 16 and frame width of 1 give 83 by 18.
QSize ElidedLabel::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QFontMetrics metrics = fontMetrics();
    // One pixel more than the advance: QTextLine wraps a line that fills its width exactly.
    return QSize(metrics.horizontalAdvance(TranslatedText()) + 1 + frame, metrics.lineSpacing() + frame);
}

// No text width is asked for, so a layout may squeeze the label and let paintEvent() elide.
QSize ElidedLabel::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return QSize(frame, fontMetrics().lineSpacing() + frame);
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineSpacing = metrics.lineSpacing();
    const QString text = TranslatedText();

    QTextLayout layout(text, painter.font());
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        // A line is drawn as laid out only if another fits below it. With height 50 and spacing
        // 16, y = 0 and y = 16 pass (32 and 48), while y = 32 would need 64 and takes all the
        // remaining text, elided if too wide.
        if (height() >= y + 2 * lineSpacing) {
            line.draw(&painter, QPointF(0, y));
            y += lineSpacing;
            continue;
        }
        QString elided = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, Width());
        AdjustElidedText(elided);
        painter.drawText(QRect(0, y, width(), lineSpacing), static_cast<int>(m_alignment), elided);
        break;
    }
    layout.endLayout();
}

}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Implements a tool bar button and the drag that moves it. A left press stores the position, and a
 * long enough move starts a QDrag whose mime data points back at the button instead of carrying
 * bytes. The widget under the drag writes its choice into that mime data and reads it back on the
 * drop.
 */
#include <TirvaneUI/UI/ToolSelectorButton.h>

#include <TirvaneUtil/Utils/StyleProvider.h>

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>

namespace Zelbor {
namespace Tirvane {

const QString ToolSelectorButton::MimeData::Format = QStringLiteral("tools/button");

ToolSelectorButton::MimeData::MimeData(QPointer<QAbstractButton> source) : m_source(std::move(source)) {}

ToolSelectorButton::MimeData::~MimeData() = default;

QStringList ToolSelectorButton::MimeData::formats() const
{
    return QStringList{Format};
}

QPointer<QAbstractButton> ToolSelectorButton::MimeData::GetSourceButton() const
{
    return m_source;
}

QPointer<QWidget> ToolSelectorButton::MimeData::GetDestinationWidget() const
{
    return m_destination;
}

bool ToolSelectorButton::MimeData::GetInsideMoreContainer() const
{
    return m_insideMore;
}

// Const because drag events hand out the mime data as a const pointer, and the drag target still
// has to leave its choice here.
void ToolSelectorButton::MimeData::SetDestinationWidget(QPointer<QWidget> destination) const
{
    m_destination = std::move(destination);
}

void ToolSelectorButton::MimeData::SetInsideMoreContainer(bool inside) const
{
    m_insideMore = inside;
}

ToolSelectorButton::ToolSelectorButton(QWidget* parent, bool draggable)
    : QToolButton(parent), m_draggable(draggable)
{
}

ToolSelectorButton::~ToolSelectorButton() = default;

void ToolSelectorButton::setText(const QString& text)
{
    QToolButton::setText(text);
    // Style sheet rules that test this property are not reapplied when it changes, hence the
    // unpolish and polish. One line break gives 2, an empty text gives 1.
    setProperty("textLines", text.split(QLatin1Char('\n')).size());
    style()->unpolish(this);
    style()->polish(this);
}

bool ToolSelectorButton::IsDraggable() const
{
    return m_draggable;
}

void ToolSelectorButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    if (m_draggable && event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
}

void ToolSelectorButton::mouseMoveEvent(QMouseEvent* event)
{
    QToolButton::mouseMoveEvent(event);
    if (!m_draggable || !(event->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, a move by (6, 3) adds up to 9 and does nothing; (6, 4) reaches
    // 10 and drags.
    if ((event->pos() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(new MimeData(QPointer<QAbstractButton>(this)));
    // The drag takes over the mouse, so the release may not reach the button. The pressed and
    // hover looks are cleared before the button is rendered into the drag picture.
    setDown(false);
    setAttribute(Qt::WA_UnderMouse, false);
    const int height = StyleProvider::Option(StyleProvider::ToolsSelectorButtonHeight).toInt();
    QPixmap pixmap(width(), height > 0 ? height : this->height());
    render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    drag->setPixmap(pixmap);
    drag->exec(Qt::MoveAction);
}

}  // namespace Tirvane
}  // namespace Zelbor

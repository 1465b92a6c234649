/*
 * Tool button that draws a grid of pictures over or under its normal look. SetupGrid fixes the
 * grid and SetPreview fills its cells; each paint then optionally stretches the pictures to the
 * cells, optionally centres them and draws them. Scaling overwrites the picture list during the
 * paint, and PaintPreviews puts the originals back afterwards.
 */
#include <TirvaneUtil/UI/ToolButtonWithImage.h>

#include <TirvaneUtil/Utils/StyleFix.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {

ToolButtonWithImage::ToolButtonWithImage(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    SetDisableStateOpacity(0.3333333333333333);
    // A grid of one cell from the start lets SetPreview be used for row 0, column 0 without a
    // further call.
    SetupGrid(1, 1, QMargins(), 0);
}

ToolButtonWithImage::~ToolButtonWithImage() = default;

// Replaces the whole grid with empty pictures, so previews have to be set again after each call.
void ToolButtonWithImage::SetupGrid(std::size_t rows, std::size_t columns, const QMargins& margins,
                                    int spacing)
{
    m_rows = static_cast<int>(rows);
    m_columns = static_cast<int>(columns);
    m_previews.assign(rows, std::vector<QPixmap>(columns));
    m_margins = margins;
    m_spacing = spacing;
}

// A row or column outside the grid throws std::out_of_range.
void ToolButtonWithImage::SetPreview(const QPixmap& preview, std::size_t row, std::size_t column)
{
    m_previews.at(row).at(column) = preview;
    update();
}

// Size of one cell after margins and gaps are taken off. A button 100 wide with no margins, three
// columns and spacing 5 gives (100 - 10) / 3 = 30; the division drops any remainder. Zero rows or
// columns count as one to avoid dividing by zero.
QSize ToolButtonWithImage::GetPreviewSize() const
{
    const int columns = m_columns > 0 ? m_columns : 1;
    const int rows = m_rows > 0 ? m_rows : 1;
    const int width =
        (this->width() - m_margins.left() - m_margins.right() - m_spacing * (columns - 1)) / columns;
    const int height =
        (this->height() - m_margins.top() - m_margins.bottom() - m_spacing * (rows - 1)) / rows;
    return QSize(width, height);
}

void ToolButtonWithImage::SetPaintBeforeStyling(bool before)
{
    m_paintBeforeStyling = before;
}

void ToolButtonWithImage::SetAutoScalePreview(bool scale)
{
    m_autoScale = scale;
}

void ToolButtonWithImage::SetCenteredPreview(bool centered)
{
    m_centered = centered;
}

void ToolButtonWithImage::SetDisableStateOpacity(double opacity)
{
    // The guarded pointer turns null when the button is deleted, so the tracker is not left with a
    // dangling one.
    StyleFix::Instance()->TrackOpacity(QPointer<QWidget>(this), opacity);
}

void ToolButtonWithImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QToolButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ToolButtonWithImage::enterEvent(QEvent* event)
{
    QToolButton::enterEvent(event);
    emit hoverEnter();
}

void ToolButtonWithImage::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    emit hoverLeave();
}

void ToolButtonWithImage::paintEvent(QPaintEvent* event)
{
    // PaintPreviews closes its painter before it returns, which matters because a widget can have
    // only one active painter at a time.
    if (m_paintBeforeStyling) {
        PaintPreviews();
        QToolButton::paintEvent(event);
    } else {
        QToolButton::paintEvent(event);
        PaintPreviews();
    }
}

void ToolButtonWithImage::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    // Only the first cell decides whether the signal is sent, and the sizes themselves are not
    // compared.
    if (m_autoScale && !m_previews.empty() && !m_previews.front().empty() && !m_previews[0][0].isNull())
        emit buttonSizeMuchMorePreviewSize();
}

// Overwrites the stored pictures and ignores their proportions, so it is only for use inside
// PaintPreviews, which restores them.
void ToolButtonWithImage::ScalePreviews()
{
    const QSize cell = GetPreviewSize();
    for (auto& row : m_previews) {
        for (QPixmap& preview : row) {
            if (!preview.isNull())
                preview = preview.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
}

void ToolButtonWithImage::CenteredPreviews()
{
    if (m_previews.empty() || m_previews.front().empty())
        return;
    const QPixmap& first = m_previews[0][0];
    // The first picture alone sets the offset: one of 20 by 20 on a button of 50 by 40 gives left
    // 15 and top 10.
    m_margins = QMargins((width() - first.width()) / 2, (height() - first.height()) / 2, 0, 0);
}

void ToolButtonWithImage::PaintPreviews()
{
    // Scaling works on a copy: the stored previews stay the originals for the next paint.
    const std::vector<std::vector<QPixmap>> stored = m_previews;
    if (m_autoScale)
        ScalePreviews();
    // Centring comes after scaling because it measures the picture at the size it will be drawn.
    if (m_centered)
        CenteredPreviews();
    // Read again here, since centring may have changed the margins that the cell size depends on.
    const QSize cell = GetPreviewSize();
    QPainter painter(this);
    for (std::size_t r = 0; r < m_previews.size(); ++r) {
        for (std::size_t c = 0; c < m_previews[r].size(); ++c) {
            const QPixmap& preview = m_previews[r][c];
            if (preview.isNull())
                continue;
            // With cells 30 wide and spacing 5, column 2 starts 70 pixels after the left margin.
            painter.drawPixmap(m_margins.left() + (cell.width() + m_spacing) * static_cast<int>(c),
                               m_margins.top() + (cell.height() + m_spacing) * static_cast<int>(r), preview);
        }
    }
    m_previews = stored;
}

}  // namespace Tirvane
}  // namespace Zelbor

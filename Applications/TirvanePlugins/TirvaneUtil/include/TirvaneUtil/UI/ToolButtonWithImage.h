#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QMargins>
#include <QPixmap>
#include <QToolButton>

#include <cstddef>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// A checkable tool button that paints a grid of preview pictures (filter and preset thumbnails). Cells
// share the button's area left after the margins and the spacing between them; the look of the button
// itself comes from the style sheets.
class TIRVANEUTIL_EXPORT ToolButtonWithImage : public QToolButton
{
    Q_OBJECT

public:
    explicit ToolButtonWithImage(QWidget* parent = nullptr);
    ~ToolButtonWithImage() override;

    // A rows by columns grid of empty cells with the margins and the spacing between cells.
    void SetupGrid(std::size_t rows, std::size_t columns, const QMargins& margins, int spacing);
    // Stores the picture of a cell (inside the grid) and schedules a repaint.
    virtual void SetPreview(const QPixmap& preview, std::size_t row, std::size_t column);
    // The size of one cell.
    QSize GetPreviewSize() const;

    // Previews painted under the button's own look (default) or over it.
    void SetPaintBeforeStyling(bool before);
    // Previews scaled to the cell size when painted.
    void SetAutoScalePreview(bool scale);
    // The first preview centred in the button when painted.
    void SetCenteredPreview(bool centered);
    // The opacity the button is drawn with while disabled.
    void SetDisableStateOpacity(double opacity);

signals:
    // The button was resized while it scales its previews: better sized previews are welcome.
    void buttonSizeMuchMorePreviewSize();
    void hoverEnter();
    void hoverLeave();
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void ScalePreviews();
    void CenteredPreviews();

private:
    void PaintPreviews();

    QMargins m_margins;
    int m_spacing = 0;
    int m_rows = 1;
    int m_columns = 1;
    std::vector<std::vector<QPixmap>> m_previews;
    bool m_paintBeforeStyling = true;
    bool m_autoScale = false;
    bool m_centered = false;
};

}  // namespace Tirvane
}  // namespace Zelbor

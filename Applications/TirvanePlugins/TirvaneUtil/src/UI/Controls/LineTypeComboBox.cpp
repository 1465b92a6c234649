/*
 * Combo box whose entries are drawn as sample lines instead of text. Each item stores its style
 * number as user data; the delegate reads it for the list, while paintEvent() uses the current
 * index for the closed box. The two agree because items are added in order, from 0 up.
 */
#include <TirvaneUtil/UI/Controls/LineTypeComboBox.h>

#include <TirvaneUtil/Utils/Drawing/LineStyles.h>

#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace Zelbor {
namespace Tirvane {

namespace LineTypeDetail {

const int LINE_WIDTH = 2;
const int LINE_STYLE_COUNT = 5;

QPen SamplePen(QPen pen, int style)
{
    pen.setWidth(LINE_WIDTH);
    // Dash lengths count in pen widths, so a pattern of 3, 2 gives dashes of 6 and gaps of 4
    // pixels here. An empty pattern means a solid line.
    const QVector<double> pattern = ConvertPenStyleToPattern(static_cast<LineStyle>(style));
    if (pattern.isEmpty())
        pen.setStyle(Qt::SolidLine);
    else
        pen.setDashPattern(QVector<qreal>(pattern.begin(), pattern.end()));
    return pen;
}

// Draws each item of the list as its sample line.
class LineTypeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class paints background and selection first; the pen is put back afterwards
        // because the painter is shared by the items.
        QStyledItemDelegate::paint(painter, option, index);
        const QPen previous = painter->pen();
        painter->setPen(SamplePen(previous, index.data(Qt::UserRole).toInt()));
        const int y = option.rect.top() + option.rect.height() / 2;
        painter->drawLine(option.rect.left() + 8, y, option.rect.right() - 8, y);
        painter->setPen(previous);
    }
};

}  // namespace LineTypeDetail

LineTypeComboBox::LineTypeComboBox(QWidget* parent) : QComboBox(parent)
{
    for (int style = 0; style < LineTypeDetail::LINE_STYLE_COUNT; ++style)
        addItem(QString(), style);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    m_arrowWidth =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).width();
    setItemDelegate(new LineTypeDetail::LineTypeDelegate(this));
}

LineTypeComboBox::~LineTypeComboBox() = default;

void LineTypeComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    const QRect area = rect();
    painter.setPen(LineTypeDetail::SamplePen(painter.pen(), currentIndex()));
    const int y = area.top() + area.height() / 2;
    // Stops short of the arrow: at width 120 with an arrow of 20, the line runs from 8 to 119 - 4
    // - 20 = 95.
    painter.drawLine(area.left() + 8, y, area.right() - 4 - m_arrowWidth, y);
}

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <SceneKit/SceneKitExport.h>

#include <QColor>
#include <QGraphicsItem>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QSvgRenderer;

namespace Zelbor {
namespace Gui {

// A graphics item that draws one SVG document, stretched over (0, 0, size).
//
// Fill: setFillColor and setFillOpacity recolour the document's shapes (path, rect, circle, ellipse,
// polygon, polyline, text, tspan, textPath). Every such shape whose own or inherited fill is not "none"
// gets the colour as its `fill` attribute and the opacity as `fill-opacity`; fill entries of its `style`
// attribute are removed so they cannot win. Shapes inside clipPath and mask and the adjustable-point
// markers are left alone. toSvgText() returns the document with the fill applied; the fill stays in
// force across resetSvgContent.
//
// Adjustable points: an element carrying `data-adjustable-point="<index>"` declares point <index>
// (0, 1, 2, ...). A circle or ellipse gives its position with cx/cy, any other element with x/y, in the
// document's user units (viewBox coordinates; transforms are not applied). The points are reported in
// item coordinates, scaled from the viewBox to the item's size. adjustablePointCount() is the highest
// declared index + 1; an index declared by no element sits at (0, 0). Markers are meant to stay
// invisible, e.g. `<circle data-adjustable-point="0" cx="10" cy="20" r="0"/>`.
//
// Size: setSize with a negative width or height draws at the document's native size (its width and
// height, or its viewBox). Text that is not a well-formed SVG document gives an empty item.
class SCENEKIT_EXPORT SvgItem : public QGraphicsItem
{
public:
    explicit SvgItem(QGraphicsItem* parent = nullptr);
    explicit SvgItem(const QString& svgText, QGraphicsItem* parent = nullptr);
    ~SvgItem() override;

    // Replaces the document; the fill and the size stay.
    void resetSvgContent(const QString& svgText);
    // The document with the fill applied; empty for an empty item.
    QString toSvgText() const;
    bool isValid() const { return m_valid; }

    // Colour of the shapes (an invalid colour keeps the document's own); a colour with alpha below 255
    // gives the fill opacity unless setFillOpacity set one.
    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fillColor; }
    // Fill opacity 0..255 (clamped); a negative value keeps the document's own.
    void setFillOpacity(int opacity);
    int fillOpacity() const { return m_fillOpacity; }

    void setSize(const QSizeF& size);
    // The drawn size: the size set, or the native size while the size set is negative.
    QSizeF size() const;
    QSizeF nativeSize() const { return m_nativeSize; }

    int adjustablePointCount() const;
    // Point `index` in item coordinates; (0, 0) for an index out of range.
    QPointF adjustablePointPos(int index) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void reload();

    std::unique_ptr<QSvgRenderer> m_renderer;
    QString m_document;
    QString m_rendered;
    bool m_valid = false;
    QColor m_fillColor;
    int m_fillOpacity = -1;
    QSizeF m_size{-1.0, -1.0};
    QSizeF m_nativeSize{0.0, 0.0};
    QRectF m_viewBox;
    std::vector<QPointF> m_points;
};

}  // namespace Gui
}  // namespace Zelbor

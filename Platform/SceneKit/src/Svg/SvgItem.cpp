/*
 * Keeps the SVG text as it was given and derives the rest from it: validity, recoloured text,
 * loaded renderer, view box and points. A change of text, colour or opacity runs reload, which
 * reads the points, writes the fill into a copy of the text and loads that copy into the renderer.
 * Size stays out of that path: it is applied when painting and when a point is asked for, so
 * resizing parses nothing.
 */
#include <SceneKit/Svg/SvgItem.h>

#include <glog/logging.h>

#include <QPainter>
#include <QSet>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <vector>

namespace Zelbor {
namespace Gui {

namespace {

const char POINT_ATTRIBUTE[] = "data-adjustable-point";
// Bounds the point list, whose length follows the highest declared index, to 1001 entries.
constexpr int MAX_POINT_INDEX = 1000;

// Cuts after the last colon, so "svg:rect" gives "rect". Both readers run without namespace
// processing, which leaves prefixes in the names they report.
QString localName(const QStringRef& qualifiedName)
{
    const QString name = qualifiedName.toString();
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

bool isShape(const QString& name)
{
    static const QSet<QString> shapes = {"path",     "rect", "circle", "ellipse", "polygon",
                                         "polyline", "text", "tspan",  "textPath"};
    return shapes.contains(name);
}

// A fill inside a mask decides how much of the masked drawing shows, so recolouring there would
// alter more than colour.
bool isGeometryOnly(const QString& name)
{
    return name == QLatin1String("clipPath") || name == QLatin1String("mask");
}

struct StyleEntry
{
    QString name;
    QString value;
};

// Splits each part at its first colon, so a value with further colons stays whole; parts without a
// colon are dropped. Order is kept, which lets applyFill join the remaining entries again.
std::vector<StyleEntry> parseStyle(const QString& style)
{
    std::vector<StyleEntry> entries;
    for (const QString& part : style.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        entries.push_back({part.left(colon).trimmed(), part.mid(colon + 1).trimmed()});
    }
    return entries;
}

// The element's own fill, from its style or its fill attribute; empty when it has none.
QString ownFill(const QXmlStreamAttributes& attributes)
{
    // Style is searched first because a style entry overrides the attribute of the same name in
    // SVG.
    for (const StyleEntry& entry : parseStyle(attributes.value(QLatin1String("style")).toString())) {
        if (entry.name == QLatin1String("fill"))
            return entry.value;
    }
    return attributes.value(QLatin1String("fill")).toString().trimmed();
}

// Takes plain numbers and px only: "180px" gives 180, while an absent attribute, "5mm" or "10%"
// gives 0.
double parseLength(const QStringRef& text)
{
    QString value = text.toString().trimmed();
    if (value.endsWith(QLatin1String("px")))
        value.chop(2);
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

// Rewrites the fill of every filled shape; returns the document unchanged when it cannot be read.
QString applyFill(const QString& document, const QColor& color, int opacity)
{
    const QString fill = color.isValid() ? color.name(QColor::HexRgb) : QString();
    QString fillOpacity;
    // An explicit opacity comes before the colour's alpha: 128 gives 128 / 255, written "0.502".
    // An empty string means the document's own opacity is kept.
    if (opacity >= 0)
        fillOpacity = QString::number(opacity / 255.0, 'g', 4);
    else if (color.isValid() && color.alpha() < 255)
        fillOpacity = QString::number(color.alphaF(), 'g', 4);
    if (fill.isEmpty() && fillOpacity.isEmpty())
        return document;

    QString out;
    QXmlStreamReader reader(document);
    // Without namespace processing, xmlns declarations arrive as ordinary attributes and are
    // copied with the others.
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&out);
    // One entry per open element, telling whether its effective fill is "none". The bottom entry
    // stands for the document itself, so back() is valid at the root element.
    std::vector<bool> unfilled{false};
    int geometryDepth = 0;

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            unfilled.pop_back();
            if (geometryDepth > 0)
                --geometryDepth;
            writer.writeEndElement();
            continue;
        }
        if (!reader.isStartElement()) {
            if (reader.tokenType() != QXmlStreamReader::Invalid)
                writer.writeCurrentToken(reader);
            continue;
        }

        const QString name = localName(reader.qualifiedName());
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString own = ownFill(attributes);
        // An element without a fill of its own takes its parent's state; an own colour inside a
        // "none" group makes it filled again.
        const bool none = own.isEmpty() ? unfilled.back() : own == QLatin1String("none");
        unfilled.push_back(none);
        // Once inside a clipPath or mask, each nested element counts too, so the depth returns to
        // 0 exactly when the outermost one closes.
        if (geometryDepth > 0 || isGeometryOnly(name))
            ++geometryDepth;

        const bool recolour = isShape(name) && !none && geometryDepth == 0 &&
                              !attributes.hasAttribute(QLatin1String(POINT_ATTRIBUTE));
        writer.writeStartElement(reader.qualifiedName().toString());
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QString attributeName = attribute.qualifiedName().toString();
            // The old value must go before the new one is appended below, since a repeated
            // attribute would make the XML malformed. With only an opacity set, the fill attribute
            // is kept.
            if (recolour && ((attributeName == QLatin1String("fill") && !fill.isEmpty()) ||
                             (attributeName == QLatin1String("fill-opacity") && !fillOpacity.isEmpty())))
                continue;
            if (recolour && attributeName == QLatin1String("style")) {
                QStringList kept;
                for (const StyleEntry& entry : parseStyle(attribute.value().toString())) {
                    if ((entry.name == QLatin1String("fill") && !fill.isEmpty()) ||
                        (entry.name == QLatin1String("fill-opacity") && !fillOpacity.isEmpty()))
                        continue;
                    kept << entry.name + QLatin1Char(':') + entry.value;
                }
                // A style left without entries is dropped: "fill:#ff0000" vanishes,
                // "stroke:none;fill:#ff0000" becomes "stroke:none".
                if (!kept.isEmpty())
                    writer.writeAttribute(attributeName, kept.join(QLatin1Char(';')));
                continue;
            }
            writer.writeAttribute(attributeName, attribute.value().toString());
        }
        if (recolour && !fill.isEmpty())
            writer.writeAttribute(QStringLiteral("fill"), fill);
        if (recolour && !fillOpacity.isEmpty())
            writer.writeAttribute(QStringLiteral("fill-opacity"), fillOpacity);
    }
    if (reader.hasError()) {
        LOG(WARNING) << "Cannot recolour SVG document: " << reader.errorString().toStdString();
        return document;
    }
    return out;
}

// Reads the declared points; false when the text is not a well-formed SVG document.
bool readPoints(const QString& document, std::vector<QPointF>& points)
{
    points.clear();
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    bool root = true;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = localName(reader.qualifiedName());
        // Only the first element is checked, so well-formed XML with another root, such as html,
        // is refused.
        if (root && name != QLatin1String("svg"))
            return false;
        root = false;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!attributes.hasAttribute(QLatin1String(POINT_ATTRIBUTE)))
            continue;
        bool ok = false;
        const int index = attributes.value(QLatin1String(POINT_ATTRIBUTE)).toInt(&ok);
        if (!ok || index < 0 || index > MAX_POINT_INDEX) {
            LOG(WARNING) << "Ignoring SVG adjustable point with index "
                         << attributes.value(QLatin1String(POINT_ATTRIBUTE)).toString().toStdString();
            continue;
        }
        const bool centred = name == QLatin1String("circle") || name == QLatin1String("ellipse");
        const QPointF pos(parseLength(attributes.value(centred ? QLatin1String("cx") : QLatin1String("x"))),
                          parseLength(attributes.value(centred ? QLatin1String("cy") : QLatin1String("y"))));
        // Indices may come in any order; gaps are filled with (0, 0), and a repeated index takes
        // the position read last.
        if (points.size() <= static_cast<size_t>(index))
            points.resize(index + 1);
        points[index] = pos;
    }
    // Text without any element leaves root set and fails here, as does an error after valid
    // points. The points read so far remain in the list, and reload clears them.
    return !root && !reader.hasError();
}

}  // namespace

SvgItem::SvgItem(QGraphicsItem* parent) : QGraphicsItem(parent), m_renderer(std::make_unique<QSvgRenderer>())
{
}

SvgItem::SvgItem(const QString& svgText, QGraphicsItem* parent) : SvgItem(parent)
{
    resetSvgContent(svgText);
}

// Defined here because unique_ptr needs the complete QSvgRenderer type, which the header only
// declares.
SvgItem::~SvgItem() = default;

void SvgItem::resetSvgContent(const QString& svgText)
{
    m_document = svgText;
    reload();
}

QString SvgItem::toSvgText() const
{
    return m_valid ? m_rendered : QString();
}

// Reload starts from the stored original text, so successive colours replace each other and an
// invalid colour brings the document's own fills back.
void SvgItem::setFillColor(const QColor& color)
{
    m_fillColor = color;
    reload();
}

void SvgItem::setFillOpacity(int opacity)
{
    m_fillOpacity = opacity < 0 ? -1 : std::min(opacity, 255);
    reload();
}

void SvgItem::setSize(const QSizeF& size)
{
    // Must come before m_size changes, because the scene still indexes the item by its old
    // bounding rectangle.
    prepareGeometryChange();
    m_size = size;
    update();
}

QSizeF SvgItem::size() const
{
    if (!m_valid)
        return QSizeF(0.0, 0.0);
    // One negative side is enough to discard both: (-1, 30) gives the native size, not a mix.
    if (m_size.width() < 0.0 || m_size.height() < 0.0)
        return m_nativeSize;
    return m_size;
}

int SvgItem::adjustablePointCount() const
{
    return static_cast<int>(m_points.size());
}

QPointF SvgItem::adjustablePointPos(int index) const
{
    if (index < 0 || index >= adjustablePointCount()) {
        LOG(WARNING) << "SVG adjustable point " << index << " out of range";
        return QPointF();
    }
    const QSizeF drawn = size();
    const QPointF& point = m_points[index];
    // Avoids dividing by a zero width or height.
    if (m_viewBox.isEmpty())
        return point;
    // With a 200 x 100 view box drawn at 400 x 50, point (20, 10) becomes (20 * 400 / 200, 10 * 50
    // / 100) = (40, 5).
    return QPointF((point.x() - m_viewBox.x()) * drawn.width() / m_viewBox.width(),
                   (point.y() - m_viewBox.y()) * drawn.height() / m_viewBox.height());
}

QRectF SvgItem::boundingRect() const
{
    return QRectF(QPointF(0.0, 0.0), size());
}

void SvgItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    if (m_valid)
        m_renderer->render(painter, boundingRect());
}

void SvgItem::reload()
{
    // The bounding rectangle depends on m_valid and m_nativeSize, so the scene is told before
    // either changes.
    prepareGeometryChange();
    m_valid = readPoints(m_document, m_points);
    m_rendered = m_valid ? applyFill(m_document, m_fillColor, m_fillOpacity) : QString();
    // The renderer has the last word: text that passed readPoints is still invalid if it does not
    // load.
    m_valid = m_valid && m_renderer->load(m_rendered.toUtf8());
    if (!m_valid) {
        if (!m_document.isEmpty())
            LOG(WARNING) << "Not a valid SVG document; the item stays empty";
        // Everything derived is emptied together, so no points or sizes of an earlier document
        // survive. m_document, fill and size are kept.
        m_points.clear();
        m_rendered.clear();
        m_nativeSize = QSizeF(0.0, 0.0);
        m_viewBox = QRectF();
    } else {
        m_nativeSize = QSizeF(m_renderer->defaultSize());
        m_viewBox = m_renderer->viewBoxF();
        // Falling back to the native size maps points one to one while the item is drawn at that
        // size.
        if (m_viewBox.isEmpty())
            m_viewBox = QRectF(QPointF(0.0, 0.0), m_nativeSize);
    }
    update();
}

}  // namespace Gui
}  // namespace Zelbor

#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextRenderHelper.h>

#include <QFontDatabase>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

using RenderingType = DovizIded::TextInfoDetails::RenderingType;

constexpr double LayoutEpsilon = 1e-5;

// How far, in pixels of the laid-out record, a curve put in perspective may lie from its exact image: the
// bound held to it, whose half the curves keep inside, about the tolerance of Qt's own flattening.
constexpr double PerspectiveTolerance = 0.5;

bool NearZero(double value)
{
    return std::abs(value) <= LayoutEpsilon;
}

// The sizes each font offers, per family and style: entry i of a table is the smallest offered size at
// or above i. Built on first use, kept for the process; interface thread only.
class FontCache
{
public:
    int SnapSize(const RenderingType& values, int fontSize)
    {
        const std::vector<int>& table = Table(values);
        if (table.empty())
            return fontSize;
        if (fontSize < static_cast<int>(table.size()))
            return table[static_cast<size_t>(fontSize)];
        return table.back();
    }

    static QFont GetFontImpl(const RenderingType& values, int pointSize)
    {
        QFont font(QString::fromStdString(values.fontFamily), pointSize);
        font.setWeight(values.fontStyle & RenderingType::Bold ? 75 : 50);
        font.setItalic(values.fontStyle & RenderingType::Italic);
        font.setUnderline(values.fontStyle & RenderingType::Underline);
        return font;
    }

private:
    static std::set<int> Sort(QList<int>&& sizes) { return std::set<int>(sizes.begin(), sizes.end()); }

    static std::vector<int> Build(const std::set<int>& sizes)
    {
        std::vector<int> table;
        if (sizes.empty())
            return table;
        table.resize(static_cast<size_t>(*sizes.rbegin()) + 1);
        auto next = sizes.begin();
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            while (*next < i)
                ++next;
            table[static_cast<size_t>(i)] = *next;
        }
        return table;
    }

    const std::vector<int>& Table(const RenderingType& values)
    {
        if (!m_standardBuilt) {
            m_standard = Sort(QFontDatabase::standardSizes());
            m_standardBuilt = true;
        }
        Entry& entry = m_entries[{values.fontFamily, values.fontStyle}];
        if (entry.built)
            return entry.table;
        entry.built = true;
        const QFont font10 = GetFontImpl(values, 10);
        QFontDatabase database;
        const QString style = database.styleString(font10);
        const QString family = QString::fromStdString(values.fontFamily);
        std::set<int> sizes = Sort(database.smoothSizes(family, style));
        if (sizes.empty())
            sizes = Sort(database.pointSizes(family, style));
        entry.table = Build(sizes);
        if (entry.table.empty() && !m_standard.empty())
            entry.table = Build(m_standard);
        return entry.table;
    }

    struct Entry
    {
        bool built = false;
        std::vector<int> table;
    };

    bool m_standardBuilt = false;
    std::set<int> m_standard;
    std::map<std::pair<std::string, int>, Entry> m_entries;
};

FontCache& GetFont()
{
    static FontCache cache;
    return cache;
}

// A straight line: its outline added to the empty path, and its rectangle; leading and trailing white
// space count in the width by the underline under them.
QRectF GetDataSimple(const QString& line, const QFont& font, const QFontMetricsF& metrics, QPainterPath& path)
{
    path.addText(0, 0, font, line);
    QRectF rect = path.boundingRect();
    if (!font.underline() && !line.isEmpty() && (line.front().isSpace() || line.back().isSpace())) {
        // The underline of an outline laid out from x 0 runs under the whole advance of the line. What is
        // left of it beside the glyphs reaches as far as it does wherever the glyphs do not, and the
        // glyphs are in the rectangle already: its ends give the edges without laying the line out again.
        const QRectF stroke(0, 0, metrics.horizontalAdvance(line), 0);
        if (rect.isNull()) {
            rect = stroke;
        } else {
            if (stroke.left() < rect.left())
                rect.setLeft(stroke.left());
            if (stroke.right() > rect.right())
                rect.setRight(stroke.right());
        }
    }
    return rect;
}

// A letter turned by angle (radians) about its centre, its left edge at x 0, and its bounding rectangle;
// empty for white space.
struct TurnedGlyph
{
    TurnedGlyph(QChar character, const QFont& font, double angle)
    {
        path.setFillRule(Qt::WindingFill);
        path.addText(0, 0, font, QString(character));
        if (path.isEmpty())
            return;
        const QRectF before = path.boundingRect();
        const QPointF centre = before.center();
        const QTransform turn =
            QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotateRadians(-angle);
        path = turn.map(path);
        const QRectF turned = path.boundingRect();
        const QPointF shift(-turned.left(), (before.y() + before.height() / 2.0) * std::cos(angle));
        path.translate(shift);
        bounds = turned.translated(shift);
    }

    QPainterPath path;
    QRectF bounds;
};

// The turned letters of one layout, each laid out once however often the text holds it.
using TurnedGlyphs = std::map<QChar, TurnedGlyph>;

// A line whose letters are each turned by angle (radians) about their centres and set side by side: its
// outline added to the empty path, and its rectangle.
QRectF GetDataDirection(const QString& line, const QFont& font, double angle, double spaceAdvance,
                        double dashWidth, double gap, TurnedGlyphs& glyphs, QPainterPath& path)
{
    QRectF united(0, 0, 0, 0);
    // The outline's bounding rectangle, from the letters' own.
    QRectF rect;
    for (const QChar character : line) {
        auto found = glyphs.find(character);
        if (found == glyphs.end())
            found = glyphs.emplace(character, TurnedGlyph(character, font, angle)).first;
        const TurnedGlyph& turned = found->second;
        if (turned.path.isEmpty()) {
            united.setWidth(united.width() + spaceAdvance);
            continue;
        }
        if (united.width() > 0)
            united.setWidth(united.width() + gap);
        QPainterPath glyph = turned.path;
        glyph.translate(united.width(), 0);
        path.addPath(glyph);
        const QRectF placed = turned.bounds.translated(united.width(), 0);
        united = united | placed;
        rect = rect | placed;
    }
    int leading = 0;
    while (leading < line.size() && line[leading] == QLatin1Char(' '))
        ++leading;
    rect.setLeft(rect.left() - leading * dashWidth);
    if (leading < line.size()) {
        int trailing = 0;
        while (trailing < line.size() && line[line.size() - 1 - trailing] == QLatin1Char(' '))
            ++trailing;
        rect.setWidth(rect.width() + trailing * dashWidth);
    }
    return rect;
}

// The lines of a text (the placeholder while it is empty), laid out one at a time into paths the caller
// hands in: straight, or with every letter turned by letterAngle.
class LineOutlines
{
public:
    LineOutlines(const RenderingType& values, const QFont& font, const QFontMetricsF& metrics)
        : m_font(font),
          m_metrics(metrics),
          m_lines((values.text.empty() ? TextItem::GetDefaultText() : QString::fromStdString(values.text))
                      .split(QLatin1Char('\n'))),
          m_straight(NearZero(values.letterAngle)),
          m_angle(values.letterAngle * M_PI / 180.0)
    {
        if (m_straight) {
            m_font.setUnderline(values.fontStyle & RenderingType::Underline);
            return;
        }
        const QRectF dash = metrics.boundingRect(QStringLiteral("-"));
        m_dashWidth = dash.width();
        m_spaceAdvance =
            std::abs(dash.width() * std::cos(m_angle)) + std::abs(dash.height() * std::sin(m_angle));
        m_gap = std::max(metrics.averageCharWidth() / 7.0, 1.0);
    }

    const QStringList& Lines() const { return m_lines; }

    // The outline of line i (from its base line at y 0, winding fill) added to the empty path; its
    // rectangle.
    QRectF Outline(int i, QPainterPath& path)
    {
        path.setFillRule(Qt::WindingFill);
        if (m_straight)
            return GetDataSimple(m_lines[i], m_font, m_metrics, path);
        return GetDataDirection(m_lines[i], m_font, m_angle, m_spaceAdvance, m_dashWidth, m_gap, m_glyphs,
                                path);
    }

private:
    QFont m_font;
    const QFontMetricsF& m_metrics;
    const QStringList m_lines;
    const bool m_straight;
    const double m_angle;
    double m_dashWidth = 0;
    double m_spaceAdvance = 0;
    double m_gap = 0;
    TurnedGlyphs m_glyphs;
};

// The number of pieces a straight segment from before to target is cut into for step.
int Pieces(const QPointF& before, const QPointF& target, double step)
{
    const QPointF delta = target - before;
    return step > 0 ? static_cast<int>(std::hypot(delta.x(), delta.y()) / step) : 0;
}

// Rebuilds the path with its straight segments cut into pieces of about step, then moves every point
// through map. With no segment to cut the points are moved in the path's own storage; otherwise the
// rebuilt path is allocated once (a long text's outline runs to megabytes, and every regrowth copies it
// into freshly faulted pages).
template <typename Map>
void Deform(QPainterPath& path, const Map& map, double step)
{
    if (path.elementCount() == 0)
        return;
    // A segment of one piece adds only its end, its start being the point before it.
    int count = 1;
    bool cut = false;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const int pieces = element.isLineTo() ? Pieces(path.elementAt(i - 1), element, step) : 1;
        cut = cut || pieces > 1;
        count += std::max(pieces, 1);
    }
    if (cut) {
        QPainterPath rebuilt;
        rebuilt.setFillRule(Qt::WindingFill);
        rebuilt.reserve(count);
        rebuilt.moveTo(path.elementAt(0));
        for (int i = 1; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            const QPointF before = path.elementAt(i - 1);
            if (element.isMoveTo()) {
                rebuilt.moveTo(element);
            } else if (element.isLineTo()) {
                const QPointF target = element;
                const QPointF delta = target - before;
                const int pieces = Pieces(before, target, step);
                for (int j = 0; j < pieces; ++j)
                    rebuilt.lineTo(before + delta * (static_cast<double>(j) / pieces));
                rebuilt.lineTo(target);
            } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
                rebuilt.cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
                i += 2;
            }
        }
        path = rebuilt;
    }
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF moved = map(path.elementAt(i));
        path.setElementPositionAt(i, moved.x(), moved.y());
    }
}

void DeformationNone(QPainterPath&, const RenderingType&, const QFontMetricsF&) {}

// What the arc and the wave share: the path's box, the strength, the radius of the circle the text's width
// is bent along (w / |s| / pi / 2), half the angle it sweeps (|s| * pi) and the text's two base lines.
struct Bend
{
    Bend(const QPainterPath& path, const RenderingType& values, const QFontMetricsF& metrics)
        : s(values.deformationStrength)
    {
        const QRectF bounds = path.boundingRect();
        x = bounds.x();
        w = bounds.width();
        radius = w / std::abs(s) / M_PI * 0.5;
        half = std::abs(s) * M_PI;
        lowerBase = bounds.y() + bounds.height() - metrics.descent();
        upperBase = bounds.y() + metrics.ascent() - metrics.xHeight();
    }
    bool Empty() const { return w <= 0; }
    // The point at (px, py) bent along the circle of the centre from angle t0 to t1 over the width, its
    // distance from the base line taken towards (sign 1) or away from (-1) the centre.
    QPointF Along(const QPointF& p, const QPointF& centre, double base, double sign, double t0,
                  double t1) const
    {
        const double t = (p.x() - x) * (t1 - t0) / w + t0;
        const double r = radius - (p.y() - base) * sign;
        return QPointF(centre.x() + r * std::cos(t), centre.y() + r * std::sin(t));
    }

    double s;
    double x = 0;
    double w = 0;
    double radius = 0;
    double half = 0;
    double lowerBase = 0;
    double upperBase = 0;
};

// The text along an arc of 2 * strength * pi radians.
void DeformationBowCircle(QPainterPath& path, const RenderingType& values, const QFontMetricsF& metrics)
{
    const Bend bend(path, values, metrics);
    if (bend.Empty())
        return;
    const double sign = bend.s > 0 ? 1.0 : -1.0;
    const double base = bend.s > 0 ? bend.lowerBase : bend.upperBase;
    const QPointF centre(bend.x + bend.w / 2.0, base + sign * bend.radius);
    const double t0 = M_PI + (M_PI / 2.0 - bend.half) * sign;
    const double t1 = M_PI + (M_PI / 2.0 + bend.half) * sign;
    Deform(
        path, [&](const QPointF& p) { return bend.Along(p, centre, base, sign, t0, t1); },
        metrics.averageCharWidth());
}

// The left and the right half along arcs bent opposite ways, meeting on the base line in the middle.
void DeformationWaveCircle(QPainterPath& path, const RenderingType& values, const QFontMetricsF& metrics)
{
    const Bend bend(path, values, metrics);
    if (bend.Empty())
        return;
    const double cx = bend.x + bend.w / 2.0;
    const double bases[2] = {bend.lowerBase, bend.upperBase};
    const QPointF centres[2] = {QPointF(cx, bases[0] + bend.radius), QPointF(cx, bases[1] - bend.radius)};
    const double angles[2][2] = {{3 * M_PI / 2 - bend.half, 3 * M_PI / 2 + bend.half},
                                 {M_PI / 2 + bend.half, M_PI / 2 - bend.half}};
    const double signs[2] = {1.0, -1.0};
    // The whole then turned about the origin by half the half angle, in the same pass.
    const QTransform turn = QTransform().rotateRadians(bend.s > 0 ? bend.half / 2.0 : -bend.half / 2.0);
    Deform(
        path,
        [&](const QPointF& p) {
            int i = p.x() < cx ? 1 : 0;
            if (bend.s > 0)
                i = 1 - i;
            return turn.map(bend.Along(p, centres[i], bases[i], signs[i], angles[i][0], angles[i][1]));
        },
        metrics.averageCharWidth());
}

// The middle swollen by 1 + strength, the corners of the rectangle kept.
void DeformationFishEye(QPainterPath& path, const RenderingType& values, const QFontMetricsF& metrics)
{
    const QRectF bounds = path.boundingRect();
    path.translate(-bounds.center());
    const double s = values.deformationStrength;
    const double reach = std::hypot(bounds.width(), bounds.height()) * 0.5;
    if (reach <= 0)
        return;
    Deform(
        path,
        [=](const QPointF& p) {
            const double d = std::hypot(p.x(), p.y());
            return p * ((reach - d) * s / reach + 1.0);
        },
        metrics.averageCharWidth());
}

// A point in homogeneous coordinates, (x / w, y / w) in the plane; w is how far in front of the eye it is.
struct Homogeneous
{
    double x;
    double y;
    double w;
    // Divided out as QTransform::map divides it.
    QPointF Point() const
    {
        const double inverse = 1.0 / w;
        return QPointF(x * inverse, y * inverse);
    }
};

Homogeneous MapHomogeneous(const QTransform& t, const QPointF& p)
{
    return {t.m11() * p.x() + t.m21() * p.y() + t.m31(), t.m12() * p.x() + t.m22() * p.y() + t.m32(),
            t.m13() * p.x() + t.m23() * p.y() + t.m33()};
}

// The nearest w to the eye a projective transform may give a point of the outline before Qt's own mapping,
// which clips at the eye, takes over.
constexpr double MinDepth = 0.1;

// The most pieces a curve is cut into for its projective image.
constexpr int MaxCurvePieces = 64;

// How many pieces of equal parameter length the cubic of the control points a..d is cut into so that
// each piece, its control points mapped through t, lies within tolerance of the piece's exact image.
// The mapped polynomial curve is off the exact (rational) one by at most the spread of w over the control
// points, relative to its smallest w, times the largest distance of a mapped control point from the
// middle of their box; n pieces divide both factors by about n.
int ProjectivePieces(const QTransform& t, const QPointF& a, const QPointF& b, const QPointF& c,
                     const QPointF& d, double tolerance)
{
    const Homogeneous mapped[4] = {MapHomogeneous(t, a), MapHomogeneous(t, b), MapHomogeneous(t, c),
                                   MapHomogeneous(t, d)};
    QPointF points[4];
    double wMin = mapped[0].w;
    double wMax = mapped[0].w;
    for (int i = 0; i < 4; ++i) {
        points[i] = mapped[i].Point();
        wMin = std::min(wMin, mapped[i].w);
        wMax = std::max(wMax, mapped[i].w);
    }
    if (wMax == wMin)
        return 1;
    double left = points[0].x();
    double right = left;
    double top = points[0].y();
    double bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    const QPointF middle((left + right) * 0.5, (top + bottom) * 0.5);
    double reach = 0;
    for (const QPointF& p : points) {
        const QPointF away = p - middle;
        reach = std::max(reach, away.x() * away.x() + away.y() * away.y());
    }
    const double bound = (wMax - wMin) / wMin * std::sqrt(reach);
    if (bound <= tolerance)
        return 1;
    return static_cast<int>(std::min(std::ceil(std::sqrt(bound / tolerance)), double(MaxCurvePieces)));
}

QPointF Lerp(const QPointF& a, const QPointF& b, double t)
{
    return a + (b - a) * t;
}

using DeformFunction = void (*)(QPainterPath&, const RenderingType&, const QFontMetricsF&);

const std::map<int, DeformFunction> g_deform = {
    {RenderingType::DeformationNone, &DeformationNone},
    {RenderingType::DeformationArc, &DeformationBowCircle},
    {RenderingType::DeformationWave, &DeformationWaveCircle},
    {RenderingType::DeformationFishEye, &DeformationFishEye},
};

}  // namespace

namespace TextRenderHelper {

int ClampedFontSize(int fontSize)
{
    return std::min(std::max(fontSize, 1), 9999);
}

QFont FontAt(const RenderingType& values, int pointSize)
{
    return FontCache::GetFontImpl(values, pointSize);
}

int LayoutPointSize(const RenderingType& values, int fontSize)
{
    return GetFont().SnapSize(values, fontSize);
}

std::vector<TextLine> GetData(const RenderingType& values, const QFont& font, const QFontMetricsF& metrics)
{
    LineOutlines outlines(values, font, metrics);
    std::vector<TextLine> result(static_cast<size_t>(outlines.Lines().size()));
    for (int i = 0; i < outlines.Lines().size(); ++i)
        result[static_cast<size_t>(i)].rect = outlines.Outline(i, result[static_cast<size_t>(i)].path);
    return result;
}

void ApplyShear(const RenderingType& values, QPainterPath& path)
{
    if (NearZero(values.shear.X) && NearZero(values.shear.Y))
        return;
    MapAffine(QTransform().shear(values.shear.X, values.shear.Y), path);
}

void MapAffine(const QTransform& transform, QPainterPath& path)
{
    if (transform.type() >= QTransform::TxProject) {
        path = transform.map(path);
        return;
    }
    if (transform.type() == QTransform::TxNone)
        return;
    // The same arithmetic as QTransform::map of the path, in the path's own storage.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        qreal x = 0;
        qreal y = 0;
        transform.map(element.x, element.y, &x, &y);
        path.setElementPositionAt(i, x, y);
    }
}

bool MapProjective(const std::vector<QTransform>& steps, double tolerance, QPainterPath& path)
{
    const int count = path.elementCount();
    if (count == 0)
        return true;
    // Every point of the outline lies in the hull of the control points, where w, being linear, is least
    // at one of them: while each step keeps them well in front of the eye, so does it the outline.
    std::vector<QTransform> chained;
    chained.reserve(steps.size());
    QTransform t;
    for (const QTransform& step : steps) {
        t = t * step;
        chained.push_back(t);
    }
    // The pieces of each curve first, so that the new outline is allocated once.
    std::vector<int> pieces;
    int elements = 0;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        for (const QTransform& upTo : chained) {
            if (!(MapHomogeneous(upTo, element).w >= MinDepth))
                return false;
        }
        if (element.isCurveTo() && i > 0 && i + 2 < count) {
            pieces.push_back(ProjectivePieces(t, path.elementAt(i - 1), element, path.elementAt(i + 1),
                                              path.elementAt(i + 2), tolerance));
            elements += 3 * pieces.back();
        } else if (!element.isCurveTo() && element.type != QPainterPath::CurveToDataElement) {
            ++elements;
        }
    }
    const bool whole = std::all_of(pieces.begin(), pieces.end(), [](int n) { return n == 1; });
    if (whole) {
        for (int i = 0; i < count; ++i) {
            const QPointF mapped = MapHomogeneous(t, path.elementAt(i)).Point();
            path.setElementPositionAt(i, mapped.x(), mapped.y());
        }
        return true;
    }
    QPainterPath result;
    result.setFillRule(path.fillRule());
    result.reserve(elements);
    auto curve = pieces.begin();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isCurveTo() && i > 0 && i + 2 < count) {
            // Each piece cut off the front of what is left of the curve (de Casteljau).
            QPointF p0 = path.elementAt(i - 1);
            QPointF p1 = element;
            QPointF p2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            const int n = *curve++;
            for (int j = 0; j < n - 1; ++j) {
                const double at = 1.0 / (n - j);
                const QPointF p01 = Lerp(p0, p1, at);
                const QPointF p12 = Lerp(p1, p2, at);
                const QPointF p23 = Lerp(p2, p3, at);
                const QPointF p012 = Lerp(p01, p12, at);
                const QPointF p123 = Lerp(p12, p23, at);
                const QPointF p0123 = Lerp(p012, p123, at);
                result.cubicTo(MapHomogeneous(t, p01).Point(), MapHomogeneous(t, p012).Point(),
                               MapHomogeneous(t, p0123).Point());
                p0 = p0123;
                p1 = p123;
                p2 = p23;
            }
            result.cubicTo(MapHomogeneous(t, p1).Point(), MapHomogeneous(t, p2).Point(),
                           MapHomogeneous(t, p3).Point());
            i += 2;
        } else if (element.isMoveTo()) {
            result.moveTo(MapHomogeneous(t, element).Point());
        } else {
            result.lineTo(MapHomogeneous(t, element).Point());
        }
    }
    path = result;
    return true;
}

void ApplyPerspective(const RenderingType& values, QPainterPath& path)
{
    if (NearZero(values.projection.X) && NearZero(values.projection.Y))
        return;
    path.translate(-path.boundingRect().center());
    const std::vector<QTransform> steps = {QTransform().rotate(values.projection.X, Qt::YAxis),
                                           QTransform().rotate(values.projection.Y, Qt::XAxis)};
    // The outline is scaled to the record's size after the layout: the curves are kept as close in the
    // record's pixels.
    const int fontSize = ClampedFontSize(values.fontSize);
    const double scale = std::max(1.0, static_cast<double>(fontSize) / LayoutPointSize(values, fontSize));
    if (MapProjective(steps, PerspectiveTolerance / scale, path))
        return;
    for (const QTransform& step : steps)
        path = step.map(path);
}

void ApplyDeformation(const RenderingType& values, QPainterPath& path, const QFontMetricsF& metrics)
{
    const int type = NearZero(values.deformationStrength) ? 0 : values.deformationType;
    const auto found = g_deform.find(type);
    if (found != g_deform.end())
        found->second(path, values, metrics);
}

}  // namespace TextRenderHelper

TextItem::Layout TextItem::UpdateSettings(const RenderingType& values)
{
    const int fontSize = TextRenderHelper::ClampedFontSize(values.fontSize);
    const int pointSize = TextRenderHelper::LayoutPointSize(values, fontSize);
    QFont font = TextRenderHelper::FontAt(values, pointSize);
    font.setUnderline(false);
    const QFontMetricsF metrics(font);
    LineOutlines outlines(values, font, metrics);
    const QStringList& lines = outlines.Lines();
    int characters = 0;
    for (const QString& line : lines)
        characters += line.size();

    // Each line is laid out into one scratch path and copied from there to its row of the whole outline,
    // then moved sideways by its alignment once the widest line is known. The whole outline is allocated
    // at the first line's elements per character with room to spare: a long text's outline runs to
    // megabytes, and every copy of it on the way lands in freshly faulted pages.
    Layout layout;
    layout.path.setFillRule(Qt::WindingFill);
    const double spacing = metrics.lineSpacing();
    struct Row
    {
        int begin;
        int end;
        double width;
    };
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(lines.size()));
    QRectF united;
    QPainterPath scratch;
    int laidOut = 0;
    bool reserved = false;
    for (int t = 0; t < lines.size(); ++t) {
        scratch.clear();
        const QRectF rect = outlines.Outline(t, scratch);
        united = united | rect;
        scratch.translate(0, t * spacing);
        layout.path.addPath(scratch);
        const int end = layout.path.elementCount();
        rows.push_back({end - (scratch.isEmpty() ? 0 : scratch.elementCount()), end, rect.width()});
        laidOut += lines[t].size();
        if (!reserved && !layout.path.isEmpty()) {
            layout.path.reserve(static_cast<int>(end * 1.25 * characters / std::max(laidOut, 1)) + 16);
            reserved = true;
        }
    }
    const double width = united.width();
    for (const Row& row : rows) {
        double dx = 0;
        if (values.alignment == RenderingType::AlignRight)
            dx = width - row.width;
        else if (values.alignment == RenderingType::AlignCenter)
            dx = (width - row.width) * 0.5;
        if (dx == 0)
            continue;
        for (int i = row.begin; i < row.end; ++i) {
            const QPainterPath::Element element = layout.path.elementAt(i);
            layout.path.setElementPositionAt(i, element.x + dx, element.y);
        }
    }
    TextRenderHelper::ApplyShear(values, layout.path);
    TextRenderHelper::ApplyPerspective(values, layout.path);
    TextRenderHelper::ApplyDeformation(values, layout.path, metrics);

    QRectF rect = layout.path.boundingRect();
    const double p = pointSize;
    const double margin = (metrics.averageCharWidth() * 0.5 + p * (values.outlineThickness * 10.0) / 96.0 +
                           p * (values.borderThickness * 10.0)) *
                          0.5;
    rect.adjust(-margin, -margin, margin, margin);
    const QPointF offset = -rect.topLeft();
    rect.moveTopLeft(QPointF(0, 0));
    if (fontSize == pointSize) {
        layout.path.translate(offset);
    } else {
        // Moved, then scaled about the origin, in one pass: the arithmetic of translate and of the
        // scaling's QTransform::map.
        const double k = static_cast<double>(fontSize) / pointSize;
        for (int i = 0; i < layout.path.elementCount(); ++i) {
            const QPainterPath::Element element = layout.path.elementAt(i);
            layout.path.setElementPositionAt(i, (element.x + offset.x()) * k, (element.y + offset.y()) * k);
        }
        rect = QRectF(0, 0, rect.width() * k, rect.height() * k);
    }
    layout.rect = rect;
    return layout;
}

void TextItem::UpdateRendering(RenderingType& values)
{
    const QRectF rect = UpdateSettings(values).rect;
    values.width = rect.width();
    values.height = rect.height();
}

QString TextItem::GetDefaultText()
{
    return tr("Double click to edit");
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

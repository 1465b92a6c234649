#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextRenderHelper.h>

#include <QFontDatabase>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

using RenderingType = DovizIded::TextInfoDetails::RenderingType;

constexpr double LayoutEpsilon = 1e-5;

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

// A straight line: its outline and rectangle; leading and trailing white space count in the width by the
// underline under them.
TextLine GetDataSimple(const QString& line, const QFont& font, const QFontMetricsF& metrics, bool underline)
{
    QFont underlined = font;
    underlined.setUnderline(true);
    TextLine result;
    result.path.setFillRule(Qt::WindingFill);
    result.path.addText(0, 0, underline ? underlined : font, line);
    result.rect = result.path.boundingRect();
    if (!underline && !line.isEmpty() && (line.front().isSpace() || line.back().isSpace())) {
        // The underline of an outline laid out from x 0 runs under the whole advance of the line. What is
        // left of it beside the glyphs reaches as far as it does wherever the glyphs do not, and the
        // glyphs are in the rectangle already: its ends give the edges without laying the line out again.
        const QRectF stroke(0, 0, metrics.horizontalAdvance(line), 0);
        if (result.rect.isNull()) {
            result.rect = stroke;
        } else {
            if (stroke.left() < result.rect.left())
                result.rect.setLeft(stroke.left());
            if (stroke.right() > result.rect.right())
                result.rect.setRight(stroke.right());
        }
    }
    return result;
}

// A letter turned by angle (radians) about its centre, its left edge at x 0; empty for white space.
QPainterPath TurnedGlyph(QChar character, const QFont& font, double angle)
{
    QPainterPath glyph;
    glyph.setFillRule(Qt::WindingFill);
    glyph.addText(0, 0, font, QString(character));
    if (glyph.isEmpty())
        return glyph;
    const QRectF bounds = glyph.boundingRect();
    const QPointF centre = bounds.center();
    const QTransform turn =
        QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotateRadians(-angle);
    glyph = turn.map(glyph);
    glyph.translate(-glyph.boundingRect().left(), (bounds.y() + bounds.height() / 2.0) * std::cos(angle));
    return glyph;
}

// The turned letters of one layout, each laid out once however often the text holds it.
using TurnedGlyphs = std::map<QChar, QPainterPath>;

// A line whose letters are each turned by angle (radians) about their centres and set side by side.
TextLine GetDataDirection(const QString& line, const QFont& font, double angle, double spaceAdvance,
                          double dashWidth, double gap, TurnedGlyphs& glyphs)
{
    TextLine result;
    result.path.setFillRule(Qt::WindingFill);
    QRectF united(0, 0, 0, 0);
    for (const QChar character : line) {
        auto found = glyphs.find(character);
        if (found == glyphs.end())
            found = glyphs.emplace(character, TurnedGlyph(character, font, angle)).first;
        QPainterPath glyph = found->second;
        if (glyph.isEmpty()) {
            united.setWidth(united.width() + spaceAdvance);
            continue;
        }
        if (united.width() > 0)
            united.setWidth(united.width() + gap);
        glyph.translate(united.width(), 0);
        result.path.addPath(glyph);
        united = united | glyph.boundingRect();
    }
    result.rect = result.path.boundingRect();
    int leading = 0;
    while (leading < line.size() && line[leading] == QLatin1Char(' '))
        ++leading;
    result.rect.setLeft(result.rect.left() - leading * dashWidth);
    if (leading < line.size()) {
        int trailing = 0;
        while (trailing < line.size() && line[line.size() - 1 - trailing] == QLatin1Char(' '))
            ++trailing;
        result.rect.setWidth(result.rect.width() + trailing * dashWidth);
    }
    return result;
}

// The number of pieces a straight segment from before to target is cut into for step.
int Pieces(const QPointF& before, const QPointF& target, double step)
{
    const QPointF delta = target - before;
    return step > 0 ? static_cast<int>(std::hypot(delta.x(), delta.y()) / step) : 0;
}

// How many elements the rebuilt path of Deform holds, so that it is allocated once: a long text's outline
// runs to megabytes, and every regrowth copies it into freshly faulted pages.
int DeformedElementCount(const QPainterPath& path, double step)
{
    int count = 1;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isLineTo())
            count += Pieces(path.elementAt(i - 1), element, step);
        ++count;
    }
    return count;
}

// Rebuilds the path with its straight segments cut into pieces of about step, then moves every point
// through map.
void Deform(QPainterPath& path, const std::function<QPointF(const QPointF&)>& map, double step)
{
    if (path.elementCount() == 0)
        return;
    QPainterPath rebuilt;
    rebuilt.setFillRule(Qt::WindingFill);
    rebuilt.reserve(DeformedElementCount(path, step));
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
    for (int i = 0; i < rebuilt.elementCount(); ++i) {
        const QPointF moved = map(rebuilt.elementAt(i));
        rebuilt.setElementPositionAt(i, moved.x(), moved.y());
    }
    path = rebuilt;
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
    Deform(
        path,
        [&](const QPointF& p) {
            int i = p.x() < cx ? 1 : 0;
            if (bend.s > 0)
                i = 1 - i;
            return bend.Along(p, centres[i], bases[i], signs[i], angles[i][0], angles[i][1]);
        },
        metrics.averageCharWidth());
    TextRenderHelper::MapAffine(QTransform().rotateRadians(bend.s > 0 ? bend.half / 2.0 : -bend.half / 2.0),
                                path);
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
    const QRectF dash = metrics.boundingRect(QStringLiteral("-"));
    const double angle = values.letterAngle * M_PI / 180.0;
    const QString text =
        values.text.empty() ? TextItem::GetDefaultText() : QString::fromStdString(values.text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<TextLine> result;
    result.reserve(static_cast<size_t>(lines.size()));
    if (NearZero(values.letterAngle)) {
        const bool underline = values.fontStyle & RenderingType::Underline;
        for (const QString& line : lines)
            result.push_back(GetDataSimple(line, font, metrics, underline));
        return result;
    }
    const double spaceAdvance =
        std::abs(dash.width() * std::cos(angle)) + std::abs(dash.height() * std::sin(angle));
    const double gap = std::max(metrics.averageCharWidth() / 7.0, 1.0);
    TurnedGlyphs glyphs;
    for (const QString& line : lines)
        result.push_back(GetDataDirection(line, font, angle, spaceAdvance, dash.width(), gap, glyphs));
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

void ApplyPerspective(const RenderingType& values, QPainterPath& path)
{
    if (NearZero(values.projection.X) && NearZero(values.projection.Y))
        return;
    path.translate(-path.boundingRect().center());
    path = QTransform().rotate(values.projection.X, Qt::YAxis).map(path);
    path = QTransform().rotate(values.projection.Y, Qt::XAxis).map(path);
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
    std::vector<TextLine> lines = TextRenderHelper::GetData(values, font, metrics);

    QRectF united;
    for (const TextLine& line : lines)
        united = united | line.rect;
    const double width = united.width();

    Layout layout;
    layout.path.setFillRule(Qt::WindingFill);
    const double spacing = metrics.lineSpacing();
    // The whole outline is allocated once, when its first line is in: the path then adopts that line's
    // storage, so a reservation made before would be dropped.
    int elements = 1;
    for (const TextLine& line : lines)
        elements += line.path.elementCount();
    bool reserved = false;
    for (size_t t = 0; t < lines.size(); ++t) {
        const double lineWidth = lines[t].rect.width();
        double dx = 0;
        if (values.alignment == RenderingType::AlignRight)
            dx = width - lineWidth;
        else if (values.alignment == RenderingType::AlignCenter)
            dx = (width - lineWidth) * 0.5;
        QPainterPath& line = lines[t].path;
        line.translate(dx, static_cast<double>(t) * spacing);
        layout.path.addPath(line);
        line = QPainterPath();
        if (!reserved && !layout.path.isEmpty()) {
            layout.path.reserve(elements);
            reserved = true;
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
    layout.path.translate(-rect.topLeft());
    rect.moveTopLeft(QPointF(0, 0));
    if (fontSize != pointSize) {
        const double k = static_cast<double>(fontSize) / pointSize;
        TextRenderHelper::MapAffine(QTransform::fromScale(k, k), layout.path);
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

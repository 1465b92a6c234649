/*
 * Draws the picture of one speech balloon from an SVG resource and keeps the record that describes
 * it. Setup takes a record over, reloads the picture if the name differs, colours it and sizes it.
 * The resizing methods all end in SetDrawnSize, which changes the drawn size and the record's
 * fractions together, so the two agree. The frame those fractions refer to comes from the group
 * item. The text area and aspect limits marked in the picture are passed on for the group's
 * sizing.
 */
#include <TirvaneText/IBalloonsPath.h>
#include <TirvaneText/SceneItems/BalloonItem.h>

#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>
#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>

#include <SceneKit/Svg/SvgItem.h>

#include <glog/logging.h>

#include <QFile>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

// Built when the library is loaded, which registers Create for balloon records; nothing else
// refers to this object.
const SceneItemFactory::ShapeRegistrator g_balloonItemRegistrator(DovizIded::ShapeTypeBalloon,
                                                                  &BalloonItem::Create);

bool NearMinusOne(double value)
{
    return value > -1.00001 && value < -0.99999;
}

}  // namespace

QString ReadSvgData(const std::string& name)
{
    // The name comes with the record, from a document: only a preset's own picture is read.
    if (!IBalloonsPath::IsPresetName(name)) {
        LOG(WARNING) << "No balloon preset is named \"" << name << "\"; the balloon shows no picture";
        return QString();
    }
    QFile file(IBalloonsPath::PATH_TEMPLATE.arg(QString::fromUtf8(name.c_str())));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LOG(WARNING) << "The balloon picture " << file.fileName().toStdString() << " cannot be read";
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // The text ends at the first zero byte, if there is one; anything after it is dropped.
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

class BalloonItem::Impl
{
public:
    explicit Impl(const DovizIded::BalloonInfo& info) : record(info), loadedName(info.name) {}

    Gui::SvgItem* svg = nullptr;
    DovizIded::BalloonInfo record;
    // The name of the picture now shown. It is kept apart from record.name because the group
    // overwrites the record before it calls Setup, and a comparison with the record would then
    // miss the change.
    std::string loadedName;
};

ISceneItem* BalloonItem::Create(const DovizIded::ShapeInfo& record, ISceneItem* groupItem)
{
    return new BalloonItem(record->ToBalloonInfo(), groupItem);
}

BalloonItem::BalloonItem(const DovizIded::BalloonInfo& record, ISceneItem* groupItem, QGraphicsItem* parent)
    : QGraphicsItemGroup(parent), SceneItem(groupItem), m_impl(std::make_unique<Impl>(record))
{
    // Only the picture is loaded here; colour and size are applied by Setup.
    m_impl->svg = new Gui::SvgItem(ReadSvgData(record.name));
    m_impl->svg->setAcceptHoverEvents(false);
    addToGroup(m_impl->svg);
}

BalloonItem::~BalloonItem()
{
    // Taken out of the group and deleted here, so the base destructor finds no child left to
    // delete.
    removeFromGroup(m_impl->svg);
    delete m_impl->svg;
    m_impl.reset();
}

const DovizIded::ShapeInfoBase& BalloonItem::Settings() const
{
    return m_impl->record;
}

DovizIded::ShapeInfoBase& BalloonItem::Settings()
{
    return m_impl->record;
}

const DovizIded::BalloonInfo& BalloonItem::SettingsTyped() const
{
    return m_impl->record;
}

DovizIded::BalloonInfo& BalloonItem::SettingsTyped()
{
    return m_impl->record;
}

const std::string& BalloonItem::LoadedName() const
{
    return m_impl->loadedName;
}

QSizeF BalloonItem::FrameSize() const
{
    const ISceneItem* group = GetGroupItem();
    const IShapeGroup* shapeGroup = group ? group->ToShapeGroup() : nullptr;
    // Without a group the frame counts as 1 x 1, and the fractions are then used as sizes
    // unchanged.
    if (!shapeGroup)
        return QSizeF(1, 1);
    const Conf::FrameInfo frame = shapeGroup->GetFrameInfo();
    return QSizeF(static_cast<std::uint32_t>(frame.width), static_cast<std::uint32_t>(frame.height));
}

void BalloonItem::SetDrawnSize(double width, double height, const QSizeF& frame)
{
    prepareGeometryChange();
    const QTransform own = m_impl->svg->transform();
    // The SVG item has a scale of its own, which is divided out: to appear 300 wide at a scale of
    // 1.5 it is set to 200. The record gets the drawn width, so in a frame 1200 wide it stores
    // 0.25.
    m_impl->svg->setSize(QSizeF(width / own.m11(), height / own.m22()));
    auto& values = m_impl->record.RenderingSettings();
    values.relativeWidth = width / frame.width();
    values.relativeHeight = height / frame.height();
}

void BalloonItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    const DovizIded::BalloonInfo& typed = record.ToBalloonInfo();
    // Compared before loadedName is overwritten below.
    const bool sameName = typed.name == m_impl->loadedName;
    m_impl->record = typed;
    m_impl->loadedName = typed.name;
    if (!sameName)
        m_impl->svg->resetSvgContent(ReadSvgData(typed.name));
    const auto& values = m_impl->record.RenderingSettings();
    m_impl->svg->setFillColor(QColor(values.color.r, values.color.g, values.color.b));
    m_impl->svg->setFillOpacity(values.color.a);
    // The content is set again from the item's own text once the fill is in place, so this line
    // must follow the two fill calls. Sizing comes last, after the content has been replaced.
    m_impl->svg->resetSvgContent(m_impl->svg->toSvgText());
    const QSizeF frame = FrameSize();
    SetDrawnSize(frame.width() * values.relativeWidth, frame.height() * values.relativeHeight, frame);
}

QRectF BalloonItem::boundingRect() const
{
    // A fraction of -1 marks a balloon not sized yet, and the picture's own bounds stand in for
    // it.
    const auto& values = m_impl->record.RenderingSettings();
    if (NearMinusOne(values.relativeWidth) || NearMinusOne(values.relativeHeight))
        return m_impl->svg->boundingRect();
    const QSizeF frame = FrameSize();
    return QRectF(0, 0, frame.width() * values.relativeWidth, frame.height() * values.relativeHeight);
}

void BalloonItem::Resize(double delta)
{
    const auto& values = m_impl->record.RenderingSettings();
    const QSizeF frame = FrameSize();
    const double w = frame.width() * values.relativeWidth;
    const double h = frame.height() * values.relativeHeight;
    const double k = h / w;
    // Moves each corner outwards by delta along the diagonal and keeps the proportions. For 400 x
    // 300 and delta 10, k is 0.75 and the root 1.25, so the width grows by 16 to 416 and the
    // height to 312; the diagonal goes from 500 to 520. The current width must not be 0, and a
    // delta of 0 just applies the record's size again.
    const double width = 2.0 * delta / std::sqrt(k * k + 1.0) + w;
    SetDrawnSize(width, k * width, frame);
}

// The sides change independently, so the proportions may change; no minimum size is enforced here.
void BalloonItem::Resize(double dw, double dh)
{
    const auto& values = m_impl->record.RenderingSettings();
    const QSizeF frame = FrameSize();
    SetDrawnSize(frame.width() * values.relativeWidth + dw, frame.height() * values.relativeHeight + dh,
                 frame);
}

void BalloonItem::ResizeImpl(const Conf::FrameInfo& frame, double width, double height)
{
    SetDrawnSize(width, height,
                 QSizeF(static_cast<std::uint32_t>(frame.width), static_cast<std::uint32_t>(frame.height)));
}

void BalloonItem::SetOpacity(int value)
{
    // Clamped to a byte: 300 becomes 255 and -5 becomes 0. Only the record changes; the drawn fill
    // follows at the next Setup.
    m_impl->record.RenderingSettings().color.a = static_cast<std::uint8_t>(std::min(std::max(value, 0), 255));
}

QPointF BalloonItem::GetAspectLimits() const
{
    // Point 2 is not a place but a pair of ratios, and it comes back scaled with the drawn size.
    // That scale is undone below: in a picture 100 wide drawn at 200, a value of 1.0 means a limit
    // of 0.5. Callers must first check that there are at least three points.
    const QPointF drawn = m_impl->svg->adjustablePointPos(2);
    const QSizeF size = m_impl->svg->size();
    const QSizeF native = m_impl->svg->nativeSize();
    if (size.width() <= 0 || size.height() <= 0)
        return drawn;
    return QPointF(drawn.x() * native.width() / size.width(), drawn.y() * native.height() / size.height());
}

QRectF BalloonItem::GetSourceBoundingRect() const
{
    return m_impl->svg->boundingRect();
}

int BalloonItem::GetAdjustablePointCount() const
{
    return m_impl->svg->adjustablePointCount();
}

// The point is in the same coordinates as GetSourceBoundingRect, so the two can be subtracted; the
// index must be below GetAdjustablePointCount.
QPointF BalloonItem::GetAdjustablePointPos(int index) const
{
    return m_impl->svg->adjustablePointPos(index);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

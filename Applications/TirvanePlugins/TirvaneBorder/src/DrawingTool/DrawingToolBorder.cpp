/*
 * Keeps the picture's border visible as an item on the scene and burns it into the frame on
 * request. Changes of settings arrive in OnSetBorder: an unfinished one touches just the item, a
 * finished one goes to the drawer, and HandleChangeShapeItemInternal brings the item into line
 * when a shape event comes. The renderer works apart from the scene: it converts a frame, copies
 * it into a larger canvas and lets a BorderPainter draw there. UpdateFit follows each change of
 * the item's size or record, because the margins the workspace leaves free depend on both.
 */
#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>

#include <TirvaneBorder/IObjectsConnectorID.h>
#include <TirvaneBorder/Painters/BorderPainter.h>
#include <TirvaneBorder/SceneItems/BorderItem.h>

#include <TirvaneUtil/UI/WorkspaceScene.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/ShapeType.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

// The largest side of an image the border renderer builds.
constexpr int MAX_SIDE = 32767;

// The pixel formats the renderer converts to, in order of preference, with their QImage layouts.
const std::vector<std::pair<int, QImage::Format>> g_colorspaceMapping = {
    {Proc::PIX_FMT_BGR0, QImage::Format_RGB32},    {Proc::PIX_FMT_BGRA, QImage::Format_ARGB32},
    {Proc::PIX_FMT_RGB24, QImage::Format_RGB888},  {Proc::PIX_FMT_RGB0, QImage::Format_RGBX8888},
    {Proc::PIX_FMT_RGBA, QImage::Format_RGBA8888}, {Proc::PIX_FMT_GRAY8, QImage::Format_Grayscale8},
};

// The error code is fixed, so the description is what tells one failure from another.
[[noreturn]] void ThrowFrameError(const std::string& description)
{
    DovizIded::DovizIdedException error;
    error << DovizIded::TagDovizIdedErrorCode(DovizIded::NotEnoughMemory) << TagDescription(description);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

// The source frame converted to a format of the mapping (one with alpha when pad is translucent).
SP<Proc::IDataVideo> Convert(const SP<const Proc::IDataVideo>& source, const QColor& pad)
{
    std::vector<int> formats;
    for (const auto& entry : g_colorspaceMapping) {
        const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(entry.first);
        // A format without alpha would lose a translucent pad, so formats that lack it, or have no
        // description, are then left out; an opaque pad lets the whole mapping through.
        if (pad.alpha() == 255 || (description && description->HasAlpha()))
            formats.push_back(entry.first);
    }
    const SP<Proc::IOneInputEffectVideo> converter =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            Proc::SettingsColorspaceConverter::CLASS_ID, Proc::ImplNames::DEFAULT, SP<IRefCountable>());
    if (!converter)
        ThrowFrameError("No colour space converter");
    Proc::SettingsColorspaceConverter settings(formats, true);
    settings.SetPadColor(0, 0, 0);
    converter->SetSettings(settings);
    // Process changes the frame it is given, and the source is const, so the work is done on a
    // clone that holds its own data.
    SP<Proc::IDataVideo> copy = source->Clone(Proc::IDataVideo::CopyData);
    converter->Process(copy);
    return copy;
}

// Burns a border record into a canvas grown by the border's margins.
class BorderRenderer : public DovizIded::IShapeRenderer
{
public:
    // Shapes other than borders are answered with NotHandled. For a 1920x1080 frame with a margin
    // of 22 on each side the result is a 1964x1124 picture placed at (-22, -22), so the old
    // content keeps its coordinates.
    Result Render(const SP<const Proc::IDataVideo>& source, const DovizIded::ShapeInfo& shape) const override
    {
        if (shape.IsEmpty() || shape->GetShapeType() != DovizIded::ShapeTypeBorder)
            return Result::NotHandled();
        const Conf::FrameInfo& frame = *source->GetFrameInfo();
        const double width = frame.width;
        const double height = frame.height;
        // With a null view NeedFix is false, so the painter draws in the canvas's own coordinates
        // and leaves the transform of its QPainter alone.
        const std::unique_ptr<BorderPainter> painter = BorderPainter::Create(nullptr, shape->ToBorderInfo());
        const Proc::CropInfoF m = painter->GetTransBounds(QRectF(0, 0, width, height));
        const QColor pad = BorderPainter::GetPadColor();

        // The converted frame is a temporary that lives to the end of this statement, which is
        // enough because CreateImage copies its rows.
        QImage image = CreateImage(*Convert(source, pad), m, pad);
        {
            // The inner scope ends the QPainter before the image is read, so that its drawing is
            // complete by then.
            QPainter target(&image);
            painter->Paint(target, QRectF(m.left, m.top, width, height));
        }
        const SP<Proc::IDataVideo> result =
            Util::ImageUtils::ImageToFrame(image, Core::CoreManager::Instance().GetDataVideoFFFactory());
        result->SetTime(0);
        result->SetPts(40000);
        // The offsets are negative for a border outside the picture, and zero for one inside it,
        // where the size stays as it was.
        return {result, static_cast<std::int32_t>(std::lround(-m.left)),
                static_cast<std::int32_t>(std::lround(-m.top)),
                static_cast<std::int32_t>(std::lround(width + m.left + m.right)),
                static_cast<std::int32_t>(std::lround(height + m.top + m.bottom))};
    }

private:
    // The canvas in the converted frame's layout, filled with pad, the frame's rows copied at the margins.
    static QImage CreateImage(const Proc::IDataVideo& converted, const Proc::CropInfoF& m, const QColor& pad)
    {
        const Conf::FrameInfo& frame = *converted.GetFrameInfo();
        const int w = static_cast<int>(frame.width + m.left + m.right);
        const int h = static_cast<int>(frame.height + m.top + m.bottom);
        // The size is checked with the margins added: a frame 32760 wide with 22 on each side
        // makes 32804 and is refused, though the frame alone would fit.
        if (std::max(w, h) > MAX_SIDE)
            ThrowFrameError("Too lage frame");
        const int format = converted.GetPixelFormat();
        // The converter's choice decides the QImage layout, so the bytes can be copied below
        // without touching single pixels.
        const auto mapping = std::find_if(g_colorspaceMapping.begin(), g_colorspaceMapping.end(),
                                          [format](const auto& entry) { return entry.first == format; });
        if (mapping == g_colorspaceMapping.end())
            ThrowFrameError("Unsupported pixel format " + std::to_string(format));
        QImage image(w, h, mapping->second);
        if (image.isNull())
            ThrowFrameError("Too lage frame");
        // Pixels that neither the frame nor the painter covers keep this colour, such as the
        // notches of the postage stamp.
        image.fill(pad);

        // The formats of the mapping are packed, so plane 0 holds the whole picture.
        const Proc::ConstPlane plane = converted.GetPlane(0);
        const long rowOffset = std::lround(m.top);
        // The left margin in bytes: 22 pixels are 88 bytes at 32 bits a pixel and 66 at 24.
        const long byteOffset = std::lround(m.left) * image.depth() / 8;
        // A source row may carry padding, so the copy is cut to what is left of the canvas row
        // after the offset and cannot run into the next one.
        const std::size_t rowBytes = std::min<std::size_t>(
            plane.widthBytes, static_cast<std::size_t>(image.bytesPerLine() - byteOffset));
        // The bound on the canvas height keeps the copy inside the image even if the plane has
        // more rows than fit.
        for (std::uint32_t i = 0;
             i < plane.rows && rowOffset + i < static_cast<std::uint32_t>(image.height()); ++i)
            std::memcpy(image.scanLine(static_cast<int>(rowOffset + i)) + byteOffset,
                        plane.GetOffsetPtr(0, i), rowBytes);
        return image;
    }
};

}  // namespace

// One renderer without state serves all tools; being a local static, it is built on the first call
// and outlives the references handed out.
const DovizIded::IShapeRenderer& DrawingToolBorder::GetRenderer()
{
    static const BorderRenderer renderer;
    return renderer;
}

SP<IDrawingTool> DrawingToolBorder::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBorder(view, drawer));
}

DrawingToolBorder::DrawingToolBorder(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolEmpty(view, drawer)
{
    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature. The strings are not
    // checked by the compiler, so renaming a slot or changing its parameters means changing them
    // here too.
    ObjectsConnector::registerReceiver(IObjectsConnectorID::APPLY_BORDER, this, "1OnApplyBorder()", false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::SET_BORDER, this,
                                       "1OnSetBorder(const DovizIded::BorderInfo&, bool)", false);
    ObjectsConnector::registerReceiver(Int::RENDERING_STARTED, this, "1OnRenderingStarted(bool)", false);
    // Saving a file goes through the same slot as an explicit apply, so a border still on the
    // scene is burned in first.
    ObjectsConnector::registerReceiver(Int::SAVE_FILE_BEFORE, this, "1OnApplyBorder()", false);
    if (m_drawer) {
        // A border already held by the drawer is shown at once; if there are several, the first
        // one counts, as in OnSetBorder.
        const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeBorder);
        if (!shapes.empty())
            CreateItem(shapes.front()->ToBorderInfo());
    }
}

DrawingToolBorder::~DrawingToolBorder()
{
    Cleanup();
}

// Takes the item off the scene, deletes it and gives the workspace its margins back. Without an
// item it does nothing, so it may be called repeatedly.
void DrawingToolBorder::Cleanup()
{
    if (!item)
        return;
    // The scene is fetched first because the item no longer knows it after removeItem, which also
    // hands ownership to the caller; hence the delete below.
    QGraphicsScene* scene = item->scene();
    if (scene)
        scene->removeItem(item);
    delete item;
    item = nullptr;
    if (auto* workspace = dynamic_cast<WorkspaceScene*>(scene))
        workspace->SetFitMargins(QMarginsF());
}

// Tells the workspace how far the border reaches beyond the picture. A scene of another type is
// left as it is.
void DrawingToolBorder::UpdateFit()
{
    if (!item)
        return;
    if (auto* workspace = dynamic_cast<WorkspaceScene*>(item->scene()))
        workspace->SetFitMargins(item->GetReach());
}

void DrawingToolBorder::HandleResetWorkspaceController()
{
    Cleanup();
}

// Callers make sure there is no item yet, as the pointer is overwritten. Without a scene no item
// is made, and the next preview or saved record tries again.
void DrawingToolBorder::CreateItem(const DovizIded::BorderInfo& info)
{
    if (!m_view.scene())
        return;
    item = BorderItem::Create(info, *m_view.scene());
    // The size has to be set before UpdateFit, since the margins are computed from the picture's
    // shorter side.
    if (m_drawer)
        item->SetBoundingRect(m_drawer->GetFrameInfoAt(-1));
    UpdateFit();
}

void DrawingToolBorder::OnSetBorder(const DovizIded::BorderInfo& info, bool changeFinished)
{
    const DovizIded::ShapeInfo shape(info);
    const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeBorder);
    // The record takes the id of the border already stored, so that it stands for that one rather
    // than for a second. With none stored, an unsaved record has nothing to refer to and is
    // dropped.
    if (!shapes.empty())
        shape->id = shapes.front()->id;
    else if (!shape->IsSaved())
        return;
    if (changeFinished) {
        DovizIded::ShapeInfoBase::Ptr stored;
        m_drawer->StoreShape(shape, stored);
    } else if (item) {
        // An unfinished change stays a preview: the item shows it while the drawer keeps its old
        // record.
        item->ToShapeItem()->Setup(*shape);
        UpdateFit();
    } else {
        CreateItem(shape->ToBorderInfo());
    }
}

void DrawingToolBorder::OnApplyBorder()
{
    if (item)
        m_drawer->ApplyShapeRenderer(GetRenderer());
}

// While rendering runs, the painter draws in scene coordinates instead of snapping to the view's
// pixels; see BorderPainter::NeedFix.
void DrawingToolBorder::OnRenderingStarted(bool isStarted)
{
    if (item)
        item->SetRenderingStarted(isStarted);
}

// The new frame may have another size, which changes the border's width as well as its position.
void DrawingToolBorder::HandleFrameInternal(const DrawerEventFrame&)
{
    if (item && m_drawer) {
        item->SetBoundingRect(m_drawer->GetFrameInfoAt(-1));
        UpdateFit();
    }
}

void DrawingToolBorder::HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event)
{
    // A scaled-down preview is shown stretched over the whole picture: the border keeps the image's size.
    if (item && event.frame && !event.scaled) {
        item->SetBoundingRect(*event.frame->GetFrameInfo());
        UpdateFit();
    }
}

// Follows the drawer's record: a saved border updates the item or creates it, an unsaved one
// removes it. Events without a shape, or with one of another tool, are ignored.
void DrawingToolBorder::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    if (event.shapeInfo.IsEmpty() || event.shapeInfo->GetCurrentToolID() != DovizIded::IToolsId::Border)
        return;
    const DovizIded::BorderInfo& info = event.shapeInfo->ToBorderInfo();
    if (info.IsSaved()) {
        if (item) {
            item->ToShapeItem()->Setup(info);
            UpdateFit();
        } else {
            CreateItem(info);
        }
    } else {
        Cleanup();
    }
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

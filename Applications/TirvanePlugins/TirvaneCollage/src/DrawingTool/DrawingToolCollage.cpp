#include <TirvaneCollage/DrawingTool/DrawingToolCollage.h>
#include <TirvaneCollage/Geometry/CollageHelper.h>
#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/Image/CollageImageHelper.h>
#include <TirvaneCollage/Image/EditImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageGroupItem.h>
#include <TirvaneCollage/SceneItems/CollageImageGroupItem.h>

#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>
#include <TirvaneUtil/Utils/FileChoosers.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/CustomFrameSettings.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Shapes/IShapeRenderer.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <MediaCore/Settings/CropInfo.h>

#include <glog/logging.h>

#include <QGraphicsScene>
#include <QGraphicsView>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

// The canvas a new collage starts from: transparent white.
const Proc::Color TRANSPARENT_COLLAGE_BACKGROUND_COLOR(255, 255, 255, 0);
constexpr int CANVAS_PIXEL_FORMAT = 28;
const char* const CANVAS_FILE_NAME = "collage.png";
// The shapes that lie over the picture: texts, balloons, pasted pieces, drawn figures and their groups.
constexpr std::int32_t OVER_THE_PICTURE = DovizIded::ShapeTypeText | DovizIded::ShapeTypeArrow |
                                          DovizIded::ShapeTypeEllipse | DovizIded::ShapeTypeLine |
                                          DovizIded::ShapeTypeMarker | DovizIded::ShapeTypeRectangle |
                                          DovizIded::ShapeTypeShapedArrow | DovizIded::ShapeTypePixmap |
                                          DovizIded::ShapeTypeBalloon | DovizIded::ShapeTypeGroup;
constexpr std::int64_t STILL_FRAME_TIME = 0;
constexpr std::int64_t STILL_FRAME_DURATION = 40000;

bool IsKind(const DovizIded::ShapeInfoBase& record, DovizIded::ShapeType kind)
{
    return record.GetShapeType() == kind;
}

QSize SizeOf(const DovizIded::CollageInfo& collage)
{
    const auto& grid = collage.RenderingSettings();
    return QSize(grid.CellWidth * grid.Cols, grid.CellWidth * grid.Rows);
}

// Answers every collage and cell record with the finished canvas, which the document gives while it
// renders.
class CollageRenderer : public DovizIded::IShapeRenderer
{
public:
    explicit CollageRenderer(DovizIded::IDovizIdedDrawer& drawer) : drawer(drawer) {}

    Result Render(const SP<const Proc::IDataVideo>&, const DovizIded::ShapeInfo& shape) const override
    {
        if (shape.IsEmpty() || (!IsKind(*shape, DovizIded::ShapeTypeCollage) &&
                                !IsKind(*shape, DovizIded::ShapeTypeTranscalableImage)))
            return Result::NotHandled();
        const SP<Proc::IDataVideo> frame = drawer.GetFrame(Proc::CropInfo());
        if (!frame)
            return Result::NotHandled();
        // While it renders, the document gives the canvas it is composing: it gets a still frame's times,
        // as every frame the program makes carries them.
        frame->SetTime(STILL_FRAME_TIME);
        frame->SetPts(STILL_FRAME_DURATION);
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        return {frame, 0, 0, static_cast<std::int32_t>(info.width), static_cast<std::int32_t>(info.height)};
    }

private:
    DovizIded::IDovizIdedDrawer& drawer;
};

}  // namespace

struct DrawingToolCollage::Impl
{
    CollageHelper helper;
    CollageGroupItem* collageItem = nullptr;
    std::vector<CollageImageGroupItem*> imageItems;
    EditImageHelper editor;
    bool pendingImages = false;
    QSize cachedSize{-1, -1};
};

SP<IDrawingTool> DrawingToolCollage::Create(QGraphicsView& view,
                                            const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolCollage(view, drawer));
}

DrawingToolCollage::DrawingToolCollage(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBaseShape(view, drawer, DovizIded::IToolsId::Collage), impl(std::make_unique<Impl>())
{
    pressOptions = KeepSelectionOnEmptyPress | IgnoreForeignItemPress;
    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(IObjectsConnectorID::APPLY_COLLAGE, this, "1OnApplyCollage()", false);
    ObjectsConnector::registerReceiver(IObjectsConnectorID::SET_COLLAGE, this,
                                       "1OnSetCollage(const DovizIded::CollageInfo&, bool)", false);
    ObjectsConnector::registerReceiver(Int::RENDERING_STARTED, this, "1OnCollageRenderingStarted(bool)",
                                       false);
    ObjectsConnector::registerReceiver(Int::DRAG_MODE_ACTIVATED, this, "1OnCollageDragModeActivated(bool)",
                                       false);
    if (m_drawer && m_drawer->GetShapeCount(DovizIded::ShapeTypeCollage) > 0)
        Replay(DovizIded::ShapeTypeCollage);
}

DrawingToolCollage::~DrawingToolCollage()
{
    // The collage item reads the layout, which goes before the base deletes the items: out of the scene
    // first, so that nothing asks them for their bounds any more.
    for (ISceneItem* item : GetItems()) {
        QGraphicsItem* graphics = item->GetGraphicsItem();
        if (graphics->scene())
            graphics->scene()->removeItem(graphics);
    }
}

void DrawingToolCollage::Replay(std::int32_t kind)
{
    std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(kind);
    if (kind == DovizIded::ShapeTypeCollage && shapes.size() > 1)
        shapes.resize(1);
    for (const DovizIded::ShapeInfo& shape : shapes) {
        DrawerEventShapeItem event;
        event.line = -1;
        event.shapeInfo = DovizIded::ShapeInfo(shape->Clone());
        event.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
        HandleChangeShapeItemInternal(event);
    }
    if (kind == DovizIded::ShapeTypeCollage)
        Replay(DovizIded::ShapeTypeTranscalableImage);
}

CollageGroupItem* DrawingToolCollage::GetCollageItem() const
{
    return impl->collageItem;
}

const std::vector<CollageImageGroupItem*>& DrawingToolCollage::GetImageItems() const
{
    return impl->imageItems;
}

const CollageHelper& DrawingToolCollage::GetHelper() const
{
    return impl->helper;
}

EditImageHelper& DrawingToolCollage::GetImageEditor() const
{
    return impl->editor;
}

QSize DrawingToolCollage::GetCachedSize() const
{
    return impl->cachedSize;
}

// The document's shape events

void DrawingToolCollage::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    if (event.shapeInfo.IsEmpty())
        return;
    const DovizIded::ShapeInfo shape(event.shapeInfo->Clone());
    if (shape->GetCurrentToolID() != DovizIded::IToolsId::Collage)
        return;
    bool image = false;
    if (IsKind(*shape, DovizIded::ShapeTypeTranscalableImage)) {
        if (!impl->collageItem) {
            impl->pendingImages = true;
            return;
        }
        image = true;
    } else if (IsKind(*shape, DovizIded::ShapeTypeCollage)) {
        UpdateHelper(shape->ToCollageInfo());
    }

    DrawingToolBaseShape::HandleChangeShapeItemInternal(event);

    if (impl->collageItem) {
        if (impl->pendingImages) {
            impl->pendingImages = false;
            for (const DovizIded::ShapeInfo& cell :
                 m_drawer->GetShapes(DovizIded::ShapeTypeTranscalableImage)) {
                DrawerEventShapeItem replay;
                replay.line = -1;
                replay.shapeInfo = DovizIded::ShapeInfo(cell->Clone());
                replay.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
                HandleChangeShapeItemInternal(replay);
            }
        }
        if (!impl->imageItems.empty()) {
            const auto top =
                std::max_element(impl->imageItems.begin(), impl->imageItems.end(),
                                 [](const CollageImageGroupItem* a, const CollageImageGroupItem* b) {
                                     return a->zValue() < b->zValue();
                                 });
            impl->collageItem->stackBefore(*top);
        }
    }

    if (image) {
        const DovizIded::TranscalableImageInfo& record = shape->ToTranscalableImageInfo();
        auto found = std::find_if(
            impl->imageItems.begin(), impl->imageItems.end(),
            [&record](const CollageImageGroupItem* cell) { return cell->GetSettings().id == record.id; });
        CollageImageGroupItem* cell = found == impl->imageItems.end() ? nullptr : *found;
        if (!cell) {
            auto* adopted = dynamic_cast<CollageImageGroupItem*>(GetItem(static_cast<unsigned>(record.id)));
            if (adopted && adopted->isVisible()) {
                impl->imageItems.push_back(adopted);
                cell = adopted;
            }
        }
        if (cell) {
            cell->Setup(record);
            ShowCell(*cell);
        }
        return;
    }
    if (IsKind(*shape, DovizIded::ShapeTypeCollage) && shape->IsSaved()) {
        // Cells whose records did not change with the layout hear of nothing else: a layout chosen while
        // the document's events of an earlier one were still on their way would leave them (and cells
        // made for that earlier one) in its outlines.
        LayOutCells();
    }

    switch (event.changeKind) {
        case DovizIded::IDrawerEventHandler::ShapeUndo:
        case DovizIded::IDrawerEventHandler::ShapeRedo:
            // An undo's news of a collage gone that comes after a layout was chosen again tells of a state
            // the document has left: taking the collage away then would take the new layout with it.
            if (IsKind(*shape, DovizIded::ShapeTypeCollage) &&
                (shape->IsSaved() || m_drawer->GetShapeCount(DovizIded::ShapeTypeCollage) == 0))
                OnSetCollage(shape->ToCollageInfo(), false);
            break;
        case DovizIded::IDrawerEventHandler::ShapeReplay:
            if (m_drawer->GetShapeCount(DovizIded::ShapeTypeCollage) != 0 && impl->cachedSize.width() < 0 &&
                IsKind(*shape, DovizIded::ShapeTypeCollage))
                impl->cachedSize = SizeOf(shape->ToCollageInfo());
            break;
        default:
            break;
    }
}

void DrawingToolCollage::ShowCell(CollageImageGroupItem& cell) const
{
    const std::vector<QPainterPath>& outlines = impl->helper.GetCellShapes();
    const unsigned index = cell.GetIndex();
    if (!impl->helper.HasSettings() || index >= outlines.size()) {
        // No cell of the layout for it (a smaller grid, an older project): it stays hidden.
        cell.setVisible(false);
        return;
    }
    cell.SetCollageSettings(outlines[index],
                            Color::toQColor(impl->helper.GetSettingsTyped().RenderingSettings().Color));
}

void DrawingToolCollage::LayOutCells() const
{
    if (!impl->helper.HasSettings())
        return;
    for (CollageImageGroupItem* cell : impl->imageItems) {
        // A cell its record hides stays hidden; the others show where the layout has a cell for them.
        if (!cell->GetSettings().IsSaved())
            continue;
        cell->setVisible(true);
        ShowCell(*cell);
    }
}

bool DrawingToolCollage::UpdateHelper(const DovizIded::CollageInfo& info)
{
    DovizIded::CollageInfo copy(info);
    const std::vector<DovizIded::ShapeInfo> collages = m_drawer->GetShapes(DovizIded::ShapeTypeCollage);
    if (!collages.empty())
        copy.id = collages.front()->id;
    bool samePreset = false;
    if (impl->collageItem) {
        samePreset = impl->helper.HasSettings() && copy.name == impl->helper.GetSettingsTyped().name;
        impl->collageItem->UpdateShapeGroup();
    }
    impl->helper.SetCollageInfo(copy);
    if (impl->collageItem)
        impl->collageItem->UpdateShapeGroup();
    return samePreset;
}

ISceneItem* DrawingToolCollage::CreateItem(const DovizIded::ShapeInfo& record)
{
    QGraphicsScene* scene = m_view.scene();
    if (record.IsEmpty() || !scene || !m_drawer)
        return nullptr;
    if (IsKind(*record, DovizIded::ShapeTypeCollage)) {
        if (impl->collageItem) {
            DovizIded::ShapeInfo hidden(impl->collageItem->GetSettings().Clone());
            hidden->SetSaved(false);
            impl->collageItem->Setup(*hidden);
        }
        impl->collageItem = CollageGroupItem::Create(*scene, *m_drawer, &impl->helper);
        return impl->collageItem;
    }
    if (!IsKind(*record, DovizIded::ShapeTypeTranscalableImage))
        return nullptr;
    const DovizIded::TranscalableImageInfo copy(record->ToTranscalableImageInfo());
    for (CollageImageGroupItem* cell : impl->imageItems) {
        if (cell->GetIndex() == copy.RenderingSettings().CellIndex) {
            cell->Setup(copy);
            return cell;
        }
    }
    CollageImageGroupItem* cell = CollageImageGroupItem::Create(*scene, *m_drawer, copy, impl->editor);
    impl->imageItems.push_back(cell);
    ShowCell(*cell);
    return cell;
}

// The panel's requests

void DrawingToolCollage::OnSetCollage(const DovizIded::CollageInfo& info, bool changeFinished)
{
    UpdateHelper(info);
    const DovizIded::CollageInfo collage(impl->helper.GetSettingsTyped());
    if (!collage.IsSaved()) {
        ResetCustomFrame();
        impl->imageItems.clear();
        return;
    }
    if (changeFinished) {
        try {
            SetCollage(collage);
        } catch (const std::exception& error) {
            LOG(ERROR) << "The collage could not be stored: " << error.what();
            emit throwEvent(
                DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
            return;
        }
    }
    if (impl->cachedSize.width() < 0)
        impl->cachedSize = SizeOf(collage);
    const std::size_t cells = impl->helper.GetCellShapes().size();
    for (CollageImageGroupItem* cell : impl->imageItems) {
        if (cell->GetIndex() < cells) {
            ShowCell(*cell);
            if (!cell->isVisible()) {
                DovizIded::TranscalableImageInfo shown(cell->GetSettingsTyped());
                shown.SetSaved(true);
                cell->Setup(shown);
            }
        } else if (cell->isVisible()) {
            DovizIded::TranscalableImageInfo hidden(cell->GetSettingsTyped());
            hidden.SetSaved(false);
            cell->Setup(hidden);
        }
    }
}

void DrawingToolCollage::SetCollage(const DovizIded::CollageInfo& collage)
{
    const QSize size = SizeOf(collage);
    // The canvas stands while the document holds it: once a collage is applied, a new one needs its own.
    if (impl->cachedSize == size &&
        m_drawer->GetCustomFrameIndex(DovizIded::DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE) !=
            -1) {
        std::vector<DovizIded::ShapeInfo> records = CreateImagesInfo(collage);
        records.emplace_back(collage);
        m_drawer->ApplyShapes(records);
        return;
    }
    CreateCustomFrameWithShape(collage, size);
}

std::vector<DovizIded::ShapeInfo> DrawingToolCollage::CreateImagesInfo(
    const DovizIded::CollageInfo& collage) const
{
    const std::size_t cells = collage.RenderingSettings().Cells.size();
    std::vector<DovizIded::ShapeInfo> records;
    std::vector<bool> filled(cells, false);
    // A placed photograph's centre is a point of the picture scaled to its cell: a cell of another size
    // needs it moved with the picture (as the cell moves it on screen), or the applied collage shows the
    // photograph off its cell. From the layout the document holds until these records go in.
    const CollageHelper after(collage);
    const std::vector<QRectF>& newCells = after.GetCellRects();
    const std::vector<DovizIded::ShapeInfo> previous = m_drawer->GetShapes(DovizIded::ShapeTypeCollage);
    std::unique_ptr<CollageHelper> before;
    if (!previous.empty())
        before = std::make_unique<CollageHelper>(previous.front()->ToCollageInfo());
    for (const DovizIded::ShapeInfo& shape : m_drawer->GetShapes(DovizIded::ShapeTypeTranscalableImage)) {
        const std::uint32_t index = shape->ToTranscalableImageInfo().RenderingSettings().CellIndex;
        if (index < cells) {
            filled[index] = true;
            if (before && index < before->GetCellRects().size() && index < newCells.size()) {
                const DovizIded::ShapeInfo refitted =
                    Refitted(shape, before->GetCellRects()[index].size(), newCells[index].size());
                if (!refitted.IsEmpty())
                    records.push_back(refitted);
            }
            continue;
        }
        // A cell the grid no longer has: hidden, its photograph kept.
        DovizIded::ShapeInfo hidden(shape->Clone());
        hidden->SetSaved(false);
        records.push_back(hidden);
    }
    // Cells the grid has: a photograph hidden by an earlier, smaller grid of this collage comes back, else a
    // new cell. Without a collage in the document (a new one, after an earlier one was applied) the hidden
    // cells are those of the applied collage: the new one starts from the picture as it is now, which goes
    // into the first cell with whatever was added over it.
    for (const DovizIded::ShapeInfo& shape : m_drawer->GetAllShapes(DovizIded::ShapeTypeTranscalableImage)) {
        if (!before || shape->IsSaved() || shape->GetCurrentToolID() != DovizIded::IToolsId::Collage)
            continue;
        const std::uint32_t index = shape->ToTranscalableImageInfo().RenderingSettings().CellIndex;
        if (index >= cells || filled[index] || !collage.IsSaved())
            continue;
        filled[index] = true;
        // The cell it was placed for is gone: kept where it covers the cell it comes back to.
        DovizIded::ShapeInfo shown(shape->Clone());
        if (index < newCells.size()) {
            const DovizIded::ShapeInfo refitted =
                Refitted(shape, newCells[index].size(), newCells[index].size());
            if (!refitted.IsEmpty())
                shown = refitted;
        }
        shown->SetSaved(true);
        records.push_back(shown);
    }
    for (std::size_t index = 0; index < cells; ++index) {
        if (filled[index])
            continue;
        DovizIded::TranscalableImageInfo cell(DovizIded::IToolsId::Collage);
        cell.RenderingSettings().CellIndex = static_cast<std::uint32_t>(index);
        cell.SetSaved(collage.IsSaved());
        records.emplace_back(cell);
    }
    return records;
}

DovizIded::ShapeInfo DrawingToolCollage::Refitted(const DovizIded::ShapeInfo& shape, const QSizeF& from,
                                                  const QSizeF& to) const
{
    const auto& placement = shape->ToTranscalableImageInfo().RenderingSettings();
    if (!placement.IsPlaced())
        return DovizIded::ShapeInfo();
    const QSize source = PhotoSize(shape->id);
    if (source.isEmpty())
        return DovizIded::ShapeInfo();
    const QPointF centre(placement.CenterX, placement.CenterY);
    const QPointF moved = CollageImageHelper::CenterForCell(
        centre, source, placement.Scale > 0.0 ? placement.Scale : 1.0, from, to);
    if (moved == centre)
        return DovizIded::ShapeInfo();
    DovizIded::ShapeInfo copy(shape->Clone());
    auto& refitted = copy->ToTranscalableImageInfo().RenderingSettings();
    refitted.CenterX = moved.x();
    refitted.CenterY = moved.y();
    return copy;
}

QSize DrawingToolCollage::PhotoSize(std::int32_t id) const
{
    // The document's, not a cell's: a cell may not have heard of a new photograph yet.
    const SP<Proc::IDataVideo> photo =
        m_drawer->GetShapeImageRevision(id, -1) > 0 ? m_drawer->GetShapeImage(id, -1) : nullptr;
    const Conf::FrameInfo* info = photo ? photo->GetFrameInfo() : nullptr;
    return info ? QSize(static_cast<int>(info->width), static_cast<int>(info->height)) : QSize();
}

void DrawingToolCollage::CreateCustomFrameWithShape(const DovizIded::CollageInfo& collage, const QSize& size)
{
    // What lies over the picture goes into the first cell with it, merged: left as shapes of the canvas,
    // each would stay where it was on the canvas, over another cell or the spacing, away from its photo.
    // (With a collage in place the picture is its blank canvas and nothing lies over it for a cell.)
    std::vector<DovizIded::ShapeInfo> over;
    if (m_drawer->GetShapeCount(DovizIded::ShapeTypeCollage) == 0)
        over = m_drawer->GetShapes(OVER_THE_PICTURE);
    const SP<Proc::IDataVideo> former =
        over.empty() ? m_drawer->GetFrame(Proc::CropInfo()) : m_drawer->GetFlattenedFrame();
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(size.width());
    info.height = static_cast<std::uint32_t>(size.height());
    const DovizIded::CustomFrameSettings settings(
        CANVAS_PIXEL_FORMAT, info, TRANSPARENT_COLLAGE_BACKGROUND_COLOR,
        DovizIded::DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE, CANVAS_FILE_NAME);
    std::vector<DovizIded::ShapeInfo> records = CreateImagesInfo(collage);
    for (const DovizIded::ShapeInfo& shape : over) {
        DovizIded::ShapeInfo merged(shape->Clone());
        merged->SetSaved(false);
        records.push_back(merged);
    }
    records.emplace_back(collage);
    m_drawer->PutCustomFrame(settings, records);
    for (const DovizIded::ShapeInfo& cell : m_drawer->GetShapes(DovizIded::ShapeTypeTranscalableImage)) {
        if (cell->ToTranscalableImageInfo().RenderingSettings().CellIndex != 0)
            continue;
        // The picture the document showed goes into the first cell, unless that cell has a photograph
        // already (a new canvas for another grid: the former picture is the previous blank canvas).
        if (former && m_drawer->GetShapeImageRevision(cell->id, -1) == 0)
            m_drawer->ChangeShape(cell, former);
        break;
    }
    SaveDirPath(GetRecentDirectory(DovizIded::Settings::OPEN), DovizIded::Settings::OPEN_COLLAGE);
}

void DrawingToolCollage::ResetCustomFrame()
{
    impl->cachedSize = QSize(-1, -1);
    const int index =
        m_drawer->GetCustomFrameIndex(DovizIded::DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE);
    if (index != -1) {
        m_drawer->ReturnToPosition(DovizIded::ResetPackageRequest(
            index - 1, false, false, DovizIded::ToolsId(DovizIded::IToolsId::Collage)));
        return;
    }
    const auto hide = [](TirvaneDrawingTools::ShapeGroupBase* group) {
        DovizIded::ShapeInfo hidden(group->GetSettings().Clone());
        hidden->SetSaved(false);
        group->Setup(*hidden);
    };
    if (impl->collageItem)
        hide(impl->collageItem);
    for (CollageImageGroupItem* cell : impl->imageItems)
        hide(cell);
}

void DrawingToolCollage::OnApplyCollage()
{
    // The document decides: the tool's items follow its events, which may not have come yet when the user
    // applies a layout just chosen.
    if (!impl->collageItem && (!m_drawer || m_drawer->GetShapeCount(DovizIded::ShapeTypeCollage) == 0))
        return;
    RenderInto(*m_drawer);
}

void DrawingToolCollage::RenderInto(DovizIded::IDovizIdedDrawer& drawer)
{
    const CollageRenderer renderer(drawer);
    drawer.ApplyShapeRenderer(renderer);
}

void DrawingToolCollage::OnCollageRenderingStarted(bool started)
{
    if (!impl->collageItem)
        return;
    impl->collageItem->SetRenderingStarted(started);
    for (CollageImageGroupItem* cell : impl->imageItems)
        cell->SetRenderingStarted(started);
}

void DrawingToolCollage::OnCollageDragModeActivated(bool active)
{
    for (CollageImageGroupItem* cell : impl->imageItems)
        cell->SetEditEnabled(!active);
}

void DrawingToolCollage::HandleResetWorkspaceController()
{
    impl->imageItems.clear();
    impl->collageItem = nullptr;
    impl->cachedSize = QSize(-1, -1);
    DrawingToolBaseShape::HandleResetWorkspaceController();
}

void DrawingToolCollage::HandleFrameInternal(const DrawerEventFrame& event)
{
    if (event.kind != DovizIded::IDrawerEventHandler::FrameRefresh)
        return;
    // Everything is new: the canvas size is the document's own collage canvas, if it has one. (A refresh
    // reported late, after a canvas was built, must not make the next change build another.)
    impl->cachedSize = QSize(-1, -1);
    if (m_drawer->GetCustomFrameIndex(DovizIded::DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE) ==
        -1)
        return;
    const DovizIded::ShapeInfoBase::Ptr collage = m_drawer->FindShape(DovizIded::ShapeTypeCollage);
    if (collage)
        impl->cachedSize = SizeOf(collage->ToCollageInfo());
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

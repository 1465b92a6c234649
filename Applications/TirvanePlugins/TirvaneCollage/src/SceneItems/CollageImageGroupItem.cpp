/*
 * Shows one cell of the collage: a picture cut to the cell's outline, or an add button while there
 * is none. The placement object holds the cell's record and picture, and the pixmap item is
 * positioned from it. Edits are sent to the document through shapes as a changed record, with a
 * new frame if the pixels changed, and Setup brings the document's state back in. Wheel, slider
 * and mouse gestures first change what is shown here and reach the document when they finish.
 * Change wraps those edits, so that a failure is logged and signalled.
 */
#include <TirvaneCollage/Image/CollageImageHelper.h>
#include <TirvaneCollage/Image/IEditImageHelper.h>
#include <TirvaneCollage/SceneItems/CollageImageGroupItem.h>
#include <TirvaneCollage/SceneItems/CollageImageItem.h>
#include <TirvaneCollage/UI/CollageImageEditWidget.h>

#include <TirvaneDrawingTools/SceneItems/AddItem.h>

#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/LoggedCall.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <EditCore/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

QGraphicsView& CellView(QGraphicsScene& scene)
{
    if (scene.views().isEmpty())
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("A collage cell needs a scene shown in a view")));
    return *scene.views().first();
}

[[noreturn]] void RefuseOnCell()
{
    BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented")));
}

// A cell dragged onto another: its record, inside the process.
class MimeData : public QMimeData
{
public:
    // Holds its own copy of the record, taken when the drag starts. No bytes are stored for the
    // format; the receiving cell finds the record by casting to this class.
    explicit MimeData(const DovizIded::TranscalableImageInfo& record) : record(record) {}
    QStringList formats() const override { return {CollageImageGroupItem::MIME_FORMAT}; }

    DovizIded::TranscalableImageInfo record;
};

const QColor HIGHLIGHT(QStringLiteral("#40b6ff"));
// Limits for the scale the wheel may reach, both included. A step that would pass one is dropped,
// not shortened: from 2.0, an upward step above 0.0125 does nothing.
constexpr double MOST_ZOOM = 2.0125;
constexpr double LEAST_ZOOM = 0.9875;

}  // namespace

const QString CollageImageGroupItem::MIME_FORMAT = QStringLiteral("collage/item");
const QString CollageImageGroupItem::NAME_ACTION = QStringLiteral("Add Rudid");
const QRectF CollageImageGroupItem::DRAG_PIXMAP_RECT(0, 0, 100, 100);

// The cell's state between events: what is shown, the gesture under way and the zoom not yet
// committed.
struct CollageImageGroupItem::Impl
{
    Impl(IEditImageHelper& editor) : editor(editor) {}

    std::unique_ptr<CollageImageHelper> placement = std::make_unique<CollageImageHelper>();
    // This and addItem are created with the group passed in and are not deleted here.
    CollageImageItem* image = nullptr;
    TirvaneDrawingTools::AddItem* addItem = nullptr;
    // Not owned: the editor has to outlive the cell.
    IEditImageHelper& editor;
    QPainterPath outline;
    // True from a left press on a picture until the release, or until the gesture turns into a
    // drag and drop.
    bool moving = false;
    // In scene coordinates, like the positions it is compared with.
    QPointF pressPoint;
    // The record's centre when the button went down: panning is reckoned from it, and a drag out
    // of the cell restores it.
    QPointF centreAtPress;
    std::unique_ptr<DragAndDropBase> drops;
    // Turns null if the popup is destroyed elsewhere, so it is checked before use.
    QPointer<CollageImageEditWidget> panel;
    // Restarted by each accepted wheel step, so a run of steps ends in one commit after a pause of
    // ZOOM_COMMIT_MS.
    std::unique_ptr<QTimer> zoomTimer = std::make_unique<QTimer>();
    // The sum of wheel steps not yet part of the record's scale.
    double pendingZoom = 0.0;
    // The image revision seen by the last Setup of a visible cell. Starting at -1 makes revision 0
    // or higher count as new the first time.
    int revision = -1;
    // The picture the pixmap item shows (QImage::cacheKey), made into a pixmap only when it changes.
    qint64 shownPicture = 0;
    bool editEnabled = true;
    bool rendering = false;
};

CollageImageGroupItem* CollageImageGroupItem::Create(QGraphicsScene& scene,
                                                     DovizIded::IDovizIdedDrawer& shapes,
                                                     const DovizIded::TranscalableImageInfo& info,
                                                     IEditImageHelper& editor)
{
    return new CollageImageGroupItem(scene, shapes, info, editor, nullptr);
}

CollageImageGroupItem::CollageImageGroupItem(QGraphicsScene& scene, DovizIded::IDovizIdedDrawer& shapes,
                                             const DovizIded::TranscalableImageInfo& info,
                                             IEditImageHelper& editor, QGraphicsItem* parent)
    : ShapeGroupBase(CellView(scene), shapes, parent), impl(std::make_unique<Impl>(editor))
{
    impl->drops = std::make_unique<DragAndDropBase>(*this);
    // The record goes in first: the popup and the picture item below are built on it.
    impl->placement->SetImageSettings(info, nullptr, false);
    // ShowPicture uses impl->image, which is created further down, so the listener is set after
    // the first record went in.
    impl->placement->SetPictureListener([this] { ShowPicture(); });
    impl->zoomTimer->setInterval(ZOOM_COMMIT_MS);
    impl->panel = new CollageImageEditWidget(impl->placement->GetImageSettingsTyped(), GetMainWindow());

    SetClingToEdges(false);
    impl->image = CollageImageItem::Create(impl->placement.get(), info.RenderingSettings().CellIndex, this);
    AddItem(SceneItemType::MainItem, impl->image);
    impl->addItem = new TirvaneDrawingTools::AddItem(this, this, *view, QStringLiteral("AddItemButton"));
    AddItem(SceneItemType::AddButton, impl->addItem);

    // The base's entries are dropped, leaving a menu that offers opening a picture.
    contextMenu.clear();
    menuActions.clear();
    QAction* open = contextMenu.addAction(NAME_ACTION);
    open->setProperty("actionTitle", NAME_ACTION);
    connect(open, &QAction::triggered, this,
            [this] { LoggedCall("Collage cell: open", [this] { Open(); }); });

    CollageImageEditWidget* panel = impl->panel;
    // The signal gives the flag first and the scale second, the reverse of SetScale.
    connect(panel, &CollageImageEditWidget::changeScaling, this,
            [this](bool finished, double scaling) { SetScale(scaling, finished); });
    connect(panel, &CollageImageEditWidget::applyRotate, this, &CollageImageGroupItem::RotateImage);
    connect(panel, &CollageImageEditWidget::applyFlip, this, &CollageImageGroupItem::FlipImage);
    connect(panel, &CollageImageEditWidget::applyAutoEnhance, this, &CollageImageGroupItem::EnhanceImage);
    connect(panel, &CollageImageEditWidget::resetImage, this, &CollageImageGroupItem::RemoveImage);

    // Children are cut to shape(), the cell's outline, so a picture larger than the cell does not
    // spill over its neighbours.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    connect(impl->zoomTimer.get(), &QTimer::timeout, this, &CollageImageGroupItem::CommitZoom);
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    UpdateLocale();
}

CollageImageGroupItem::~CollageImageGroupItem()
{
    // A wheel zoom still waiting is dropped, not committed.
    impl->zoomTimer->stop();
    // The popup reads the placement's record: it goes first.
    delete impl->panel.data();
    // The listener captures this cell, so it is taken away before the placement goes.
    impl->placement->SetPictureListener({});
}

// Runs an edit and turns a std::exception into a log entry and throwEvent, so it does not escape
// into Qt's event handling. Nothing is rolled back, and code after the call runs in either case.
// The signal is emitted inside the catch because boost::current_exception needs the exception
// there.
template <class Call>
void CollageImageGroupItem::Change(const char* what, Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        LOG(ERROR) << "Collage cell: " << what << ": " << error.what();
        emit throwEvent(
            DovizIded::ICoreEventHandler::ThrowEvent(boost::current_exception(), std::string(), {}));
    }
}

// Layout and records

void CollageImageGroupItem::SetCollageSettings(const QPainterPath& outline, const QColor& color)
{
    QGraphicsItem* button = impl->addItem->GetGraphics();
    // Qt takes an event filter only between items of the same scene. Through it, drops on the
    // button reach sceneEventFilter.
    if (scene() != nullptr && button->scene() == scene())
        button->installSceneEventFilter(this);
    // boundingRect reads the placement's rectangle, so Qt is told before the new one is set.
    prepareGeometryChange();
    impl->outline = outline;
    // The placement works with the bounding box; the exact outline stays here for clipping, hit
    // tests and the highlight.
    impl->placement->SetCollageSettings(outline.boundingRect(), color);
    ShowPicture();
    UpdateShapeGroup();
}

// Takes the document's record and picture into the cell. For a hidden cell the revision is left
// alone too, so a picture replaced meanwhile counts as new when the cell shows again.
void CollageImageGroupItem::Setup(const DovizIded::ShapeInfoBase& record)
{
    setVisible(record.IsSaved());
    if (!record.IsSaved()) {
        // Only the identity: a hidden cell keeps its picture for when it shows again.
        impl->placement->SetImageSettings(record.ToTranscalableImageInfo(), nullptr, false);
        return;
    }
    const int revision = shapes.GetShapeImageRevision(record.id, -1);
    // Revision 0 is taken as having no picture, and no frame is asked for.
    const SP<Proc::IDataVideo> frame = revision != 0 ? shapes.GetShapeImage(record.id, -1) : nullptr;
    // The last argument says whether the picture changed: after revision 3, another 3 passes false
    // and a 4 passes true.
    impl->placement->SetImageSettings(record.ToTranscalableImageInfo(), frame, revision != impl->revision);
    impl->revision = revision;
    ShowPicture();
    UpdateShapeGroup();
}

const DovizIded::ShapeInfoBase& CollageImageGroupItem::GetSettings() const
{
    return impl->placement->GetImageSettings();
}

DovizIded::ShapeInfoBase& CollageImageGroupItem::GetSettings()
{
    return impl->placement->GetImageSettings();
}

const DovizIded::TranscalableImageInfo& CollageImageGroupItem::GetSettingsTyped() const
{
    return impl->placement->GetImageSettingsTyped();
}

unsigned CollageImageGroupItem::GetIndex() const
{
    return GetSettingsTyped().RenderingSettings().CellIndex;
}

void CollageImageGroupItem::ShowPicture()
{
    const QImage picture = impl->placement->GetImage();
    // A null QImage has the key 0, the starting value of shownPicture, so a cell that never had a
    // picture comes this way too.
    if (picture.cacheKey() == impl->shownPicture) {
        // The same picture over a rectangle that may have changed (it stands in for one being resized).
        impl->image->Setup(impl->placement->GetImageSettings());
        impl->image->update();
        return;
    }
    impl->shownPicture = picture.cacheKey();
    // Shown as it is (premultiplied by the resizing thread): a look for transparency would read the whole
    // picture and a pixmap of an opaque one would copy it, on the interface thread.
    impl->image->SetPixmap(QPixmap::fromImage(picture, Qt::NoOpaqueDetection | Qt::NoFormatConversion));
    impl->image->update();
}

// Brings the children in line with the record and the outline. The add button shows only with no
// picture and no rendering under way.
void CollageImageGroupItem::UpdateShapeGroup()
{
    prepareGeometryChange();
    impl->addItem->GetGraphics()->setVisible(!impl->rendering && !impl->placement->HasImage());
    SetChildrenPosition();
    MoveImageToCenter();
}

void CollageImageGroupItem::MoveImageToCenter()
{
    const auto& placement = GetSettingsTyped().RenderingSettings();
    // Ends a zoom preview: at 1 the item is drawn at its pixmap's own size, which the record's
    // centre is used with.
    impl->image->setScale(1.0);
    PlacePicture(QPointF(placement.CenterX, placement.CenterY));
}

// Moves the picture so that the given point of it lies in the middle of the cell. With a cell from
// (100, 50) sized 200 by 100, the middle is (200, 100), and a centre of (150, 80) puts the picture
// at (50, 20). During a preview the centre must be the one for the previewed scale.
void CollageImageGroupItem::PlacePicture(const QPointF& centre)
{
    // A centre that is not a number leaves the picture where it is.
    if (std::isnan(centre.x()) || std::isnan(centre.y()))
        return;
    impl->image->setPos(boundingRect().center() - centre);
}

void CollageImageGroupItem::SetChildrenPosition()
{
    const QPointF corner = boundingRect().topLeft();
    ForeachItem([corner](SceneItemType type, ISceneItem* child) {
        // The picture is placed by PlacePicture; the rest start at the cell's corner and then fit
        // themselves to the group.
        if (type == SceneItemType::MainItem)
            return;
        if (IAdjustableGeometry* adjustable = child->ToAdjustableGeometry()) {
            adjustable->SetPos(corner);
            adjustable->AdjustGeometryToGroup();
        }
    });
}

void CollageImageGroupItem::SetPosition(const Conf::FrameInfo&)
{
    // Cells lie on the canvas in its own coordinates: the group stays at the scene's origin.
    setPos(0, 0);
    SetChildrenPosition();
}

void CollageImageGroupItem::SetViewScale(double scale)
{
    ShapeGroupBase::SetViewScale(scale);
    SetChildrenPosition();
}

void CollageImageGroupItem::SetRenderingStarted(bool started)
{
    // Kept so that an UpdateShapeGroup during rendering does not bring the button back.
    impl->rendering = started;
    // Flattened right after a photo came (a save at once after a drop), the cell would show the empty
    // stand-in of its picture still being resized.
    if (started && impl->placement->HasImage()) {
        // Finished first, so that ShowPicture picks up the completed picture.
        impl->placement->FinishPicture();
        ShowPicture();
    }
    impl->addItem->GetGraphics()->setVisible(!started && !impl->placement->HasImage());
}

void CollageImageGroupItem::SetEditEnabled(bool on)
{
    impl->editEnabled = on;
    QGraphicsItem* button = impl->addItem->GetGraphics();
    button->setEnabled(on);
    // With no accepted buttons, clicks pass the add button by and go to what lies beneath.
    button->setAcceptedMouseButtons(on ? Qt::AllButtons : Qt::NoButton);
    UpdateShapeGroup();
    if (on)
        impl->image->setCursor(Qt::ArrowCursor);
    else
        impl->image->unsetCursor();
}

void CollageImageGroupItem::SetRotation(int angle)
{
    // Written straight into the record; no Apply follows here.
    GetSettings().position.angle = angle;
    ShapeGroupBase::SetPosition();
}

void CollageImageGroupItem::Close()
{
    // The record is marked before Apply, and itemClosed is emitted last, after the change has been
    // applied.
    GetSettings().SetSaved(false);
    setVisible(false);
    Apply();
    emit itemClosed();
}

const IMetrics& CollageImageGroupItem::GetMetrics() const
{
    RefuseOnCell();
}

void CollageImageGroupItem::Rotate(double)
{
    RefuseOnCell();
}

void CollageImageGroupItem::Resize(double, const QPointF&)
{
    RefuseOnCell();
}

void CollageImageGroupItem::Resize(const QSizeF&, const QPointF&)
{
    RefuseOnCell();
}

// Painting

QRectF CollageImageGroupItem::boundingRect() const
{
    return impl->placement->GetItemRect();
}

QPainterPath CollageImageGroupItem::shape() const
{
    // Used for hit tests and, through ItemClipsChildrenToShape, for cutting the picture.
    return impl->outline;
}

void CollageImageGroupItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The cell itself paints nothing but the highlight, and that only while its popup is open.
    if (!impl->panel || !impl->panel->isVisible())
        return;
    painter->save();
    painter->setClipPath(impl->outline, Qt::ReplaceClip);
    const double scale = view ? view->transform().m11() : 1.0;
    // The width is divided by the view's scale to look the same at each zoom: at 0.5 the pen is 8
    // units wide, which is 4 pixels on screen. The clip above cuts the half outside the outline,
    // leaving about 2.
    painter->setPen(QPen(QBrush(HIGHLIGHT), 4.0 / (scale > 0 ? scale : 1.0), Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(impl->outline);
    painter->restore();
}

// Opening pictures

void CollageImageGroupItem::Open()
{
    const QString path = ChooseFileFromFilesystem(GetMainWindow(), DovizIded::Settings::OPEN_COLLAGE, false);
    // An empty path means that nothing was chosen.
    if (!path.isEmpty())
        OpenFile(path);
}

void CollageImageGroupItem::OpenFile(const QString& path)
{
    const SP<Proc::IDataVideo> frame = impl->editor.OpenFromPath(path);
    // EditImageHelper has already reported a failed read, so the cell just keeps its picture.
    if (!frame)
        return;
    Change("open a file", [&] {
        // The new frame and the record fitted to it go in one call, so the document does not get
        // one without the other.
        shapes.ChangeShape(DovizIded::ShapeInfo(impl->placement->GetSettingsForFrame(frame)), frame);
    });
}

void CollageImageGroupItem::OpenImage(const QPixmap& pixmap)
{
    const SP<Proc::IDataVideo> frame = impl->editor.OpenFromImage(pixmap.toImage());
    if (!frame)
        return;
    Change("open a picture", [&] {
        shapes.ChangeShape(DovizIded::ShapeInfo(impl->placement->GetSettingsForFrame(frame)), frame);
    });
}

// The edit popup's commands

void CollageImageGroupItem::EnhanceImage()
{
    // A local pointer: EditImageHelper puts a processed copy in it, and the placement keeps its
    // own frame until the document's state comes back.
    SP<Proc::IDataVideo> frame = impl->placement->GetImageFrame();
    if (!frame)
        return;
    Change("enhance", [&] {
        impl->editor.EnhanceImage(frame);
        shapes.ChangeShape(DovizIded::ShapeInfo(GetSettings()), frame);
    });
}

void CollageImageGroupItem::RotateImage(bool clockwise)
{
    SP<Proc::IDataVideo> frame = impl->placement->GetImageFrame();
    if (!frame)
        return;
    Change("turn", [&] {
        impl->editor.RotateFrame(frame, clockwise);
        // The record is adjusted after the pixels are turned, so an effect that throws leaves the
        // placement alone.
        shapes.ChangeShape(DovizIded::ShapeInfo(impl->placement->AdjustOnRotateImage(clockwise)), frame);
    });
}

void CollageImageGroupItem::FlipImage(bool horizontal)
{
    SP<Proc::IDataVideo> frame = impl->placement->GetImageFrame();
    if (!frame)
        return;
    Change("mirror", [&] {
        impl->editor.FlipFrame(frame, horizontal);
        // As with turning, the placement is adjusted once the mirrored frame exists.
        shapes.ChangeShape(DovizIded::ShapeInfo(impl->placement->AdjustOnFlipImage(horizontal)), frame);
    });
}

void CollageImageGroupItem::RemoveImage()
{
    Change("remove the picture", [&] { shapes.RemoveShapeImage(DovizIded::ShapeInfo(GetSettings())); });
}

// Shows a scale as a preview, or commits it when finished is true.
void CollageImageGroupItem::SetScale(double scale, bool finished)
{
    const double current = GetSettingsTyped().RenderingSettings().Scale;
    if (!finished) {
        impl->image->SetFastPaint(true);
        // The picture is already shown at the record's scale, so the item gets just the ratio: a
        // record at 1.25 and a wanted 1.5 give 1.2. The record itself stays unchanged.
        impl->image->setScale(scale / current);
        PlacePicture(impl->placement->GetScaledCenter(scale));
        return;
    }
    impl->image->SetFastPaint(false);
    Change("zoom", [&] {
        // No frame goes along, since zooming changes the record and not the pixels.
        shapes.ChangeShape(DovizIded::ShapeInfo(impl->placement->GetSettingsForScale(scale)), nullptr);
    });
    // Takes the preview's item scale away, and after a failed change puts the picture back where
    // the record has it.
    MoveImageToCenter();
}

// Swaps the places of two pictures by exchanging their cell indexes; the rest of both records
// stays. If this cell has index 0 and the other 2, own becomes 2 and theirs 0.
void CollageImageGroupItem::SwitchWithImage(const DovizIded::TranscalableImageInfo& other)
{
    // A cell dropped on itself changes nothing.
    if (other.id == GetSettings().id)
        return;
    DovizIded::TranscalableImageInfo own(GetSettingsTyped());
    own.RenderingSettings().CellIndex = other.RenderingSettings().CellIndex;
    DovizIded::TranscalableImageInfo theirs(other);
    // GetIndex still gives the old index here, because own is a copy.
    theirs.RenderingSettings().CellIndex = GetIndex();
    Change("swap two cells", [&] {
        // Both records go in one call, so the document is not asked to hold two pictures in one
        // cell in between.
        shapes.ChangeShapes({DovizIded::ShapeInfo(own), DovizIded::ShapeInfo(theirs)});
    });
}

// Gestures

void CollageImageGroupItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // Accepted even with editing off, so the request does not travel on to items beneath.
    event->accept();
    if (!impl->editEnabled)
        return;
    if (impl->placement->HasImage()) {
        if (impl->panel)
            impl->panel->show();
        update();
        return;
    }
    update();
    contextMenu.exec(event->screenPos());
}

void CollageImageGroupItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!impl->editEnabled) {
        ShapeGroupBase::mousePressEvent(event);
        return;
    }
    // Accepted without starting a move: the press stays with this cell, but there is nothing to
    // pan or it is another button.
    if (event->button() != Qt::LeftButton || !impl->placement->HasImage()) {
        event->accept();
        return;
    }
    impl->moving = true;
    impl->pressPoint = event->scenePos();
    const auto& placement = GetSettingsTyped().RenderingSettings();
    impl->centreAtPress = QPointF(placement.CenterX, placement.CenterY);
    event->accept();
}

void CollageImageGroupItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!impl->editEnabled) {
        ShapeGroupBase::mouseMoveEvent(event);
        return;
    }
    if (!impl->moving)
        return;
    // The picture follows the mouse: the centre at the press minus the travel since (kept covering).
    const double zoom = impl->image->scale() > 0 ? impl->image->scale() : 1.0;
    // Scene distance becomes picture distance: 30 units of travel at an item scale of 1.5 are 20
    // in the picture.
    const QPointF travel = (event->scenePos() - impl->pressPoint) / zoom;
    const auto& placement = GetSettingsTyped().RenderingSettings();
    const QPointF wanted = impl->centreAtPress - travel;
    // The argument is the shift from the wanted centre to the present one. Pressed at 100 and
    // moved right by 30, the wanted centre is 70; with the centre now at 80, the shift is 10.
    // Reckoning from the press keeps a limit met on the way from adding up as drift.
    impl->placement->ChangeCenterPoint(QPointF(placement.CenterX, placement.CenterY) - wanted);
    MoveImageToCenter();
}

void CollageImageGroupItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!impl->editEnabled) {
        ShapeGroupBase::mouseReleaseEvent(event);
        return;
    }
    if (!impl->moving)
        return;
    impl->moving = false;
    // Panning changed the cell's own record; it is applied here once. Travel below the platform's
    // drag distance counts as a click and is not applied.
    if ((event->scenePos() - impl->pressPoint).manhattanLength() >= QApplication::startDragDistance())
        Apply();
}

// Sees mouse moves before mouseMoveEvent does, and turns panning into a drag and drop once the
// pointer has left the cell's rectangle and travelled far enough from the press.
bool CollageImageGroupItem::sceneEvent(QEvent* event)
{
    if (event->type() == QEvent::GraphicsSceneMouseMove && impl->moving && impl->editEnabled) {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        // pos() is in item coordinates like boundingRect, while the distance below is taken in
        // scene coordinates like pressPoint.
        const bool outside = !boundingRect().contains(mouse->pos());
        const bool far =
            (mouse->scenePos() - impl->pressPoint).manhattanLength() >= QApplication::startDragDistance();
        if (outside && far) {
            StartDrag();
            // Goes past the base's handling. StartDrag has cleared moving, so mouseMoveEvent does
            // not pan on this event.
            return QGraphicsItem::sceneEvent(event);
        }
    }
    return ShapeGroupBase::sceneEvent(event);
}

void CollageImageGroupItem::StartDrag()
{
    // Cleared first: exec below runs its own event loop, and the panning must be over by then.
    impl->moving = false;
    const auto& placement = GetSettingsTyped().RenderingSettings();
    // Undoes the panning made on the way out. This has to precede the copy for MimeData, which
    // then carries the placement from before the press.
    impl->placement->ChangeCenterPoint(QPointF(placement.CenterX, placement.CenterY) - impl->centreAtPress);
    MoveImageToCenter();
    impl->centreAtPress = QPointF();
    QWidget* source = view ? view->viewport() : nullptr;
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the mime data.
    drag->setMimeData(new MimeData(GetSettingsTyped()));
    drag->setPixmap(QPixmap::fromImage(impl->placement->GetImageInRect(DRAG_PIXMAP_RECT)));
    drag->exec(Qt::MoveAction);
}

void CollageImageGroupItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    event->accept();
    if (!impl->editEnabled || !impl->placement->HasImage())
        return;
    // Only the direction of the turn counts, not its size.
    const double step = event->delta() > 0 ? WHEEL_STEP : -WHEEL_STEP;
    const double current = GetSettingsTyped().RenderingSettings().Scale;
    // Steps waiting for the commit are counted in. With a record at 1.25, 0.1 pending and a step
    // of 0.05, the target is 1.4 and the item is scaled by 1.4 / 1.25 = 1.12.
    const double target = current + impl->pendingZoom + step;
    if (target > MOST_ZOOM || target < LEAST_ZOOM)
        return;
    // Starting a running timer begins its interval anew, which puts the commit off.
    impl->zoomTimer->start();
    impl->pendingZoom += step;
    impl->image->SetFastPaint(true);
    impl->image->setScale(target / current);
    PlacePicture(impl->placement->GetScaledCenter(target));
}

void CollageImageGroupItem::CommitZoom()
{
    // The timer is not single-shot and would fire again.
    impl->zoomTimer->stop();
    const double target = GetSettingsTyped().RenderingSettings().Scale + impl->pendingZoom;
    // Cleared once the target is known, so the steps are not counted again on top of the committed
    // scale.
    impl->pendingZoom = 0.0;
    SetScale(target, true);
}

bool CollageImageGroupItem::AcceptsDrop(const QMimeData* data) const
{
    // A dragged cell is recognised first; other data is left to the drop handler to judge.
    return impl->editEnabled &&
           (dynamic_cast<const MimeData*>(data) != nullptr || impl->drops->DragEnter(data));
}

void CollageImageGroupItem::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    if (AcceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CollageImageGroupItem::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    // Checked here as well, because sceneEventFilter also calls this method directly.
    if (!impl->editEnabled) {
        event->ignore();
        return;
    }
    if (const auto* cell = dynamic_cast<const MimeData*>(event->mimeData())) {
        // The dragged cell's record trades places with this one; anything else goes to the drop
        // handler below.
        SwitchWithImage(cell->record);
        event->acceptProposedAction();
        return;
    }
    if (impl->drops->Drop(event->mimeData()))
        event->acceptProposedAction();
}

// Makes the add button, which covers an empty cell's drop area, act as part of the cell: drags
// over it get the cell's own handlers and restyle the button. Returning true keeps the event from
// the button itself.
bool CollageImageGroupItem::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    if (watched != impl->addItem->GetGraphics())
        return QGraphicsItem::sceneEventFilter(watched, event);
    QWidget* button = impl->addItem->widget();
    switch (event->type()) {
        case QEvent::GraphicsSceneDragEnter:
            Util::ApplyWidgetStyle(button, QStringLiteral("hover"), "styleTag");
            dragEnterEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
            return true;
        case QEvent::GraphicsSceneDragMove:
            QGraphicsItem::dragMoveEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
            return true;
        case QEvent::GraphicsSceneDragLeave:
            Util::ApplyWidgetStyle(button, QString(), "styleTag");
            return true;
        case QEvent::GraphicsSceneDrop:
            Util::ApplyWidgetStyle(button, QString(), "styleTag");
            dropEvent(static_cast<QGraphicsSceneDragDropEvent*>(event));
            return true;
        default:
            return QGraphicsItem::sceneEventFilter(watched, event);
    }
}

// Accessors

CollageImageHelper& CollageImageGroupItem::GetPlacement() const
{
    return *impl->placement;
}

CollageImageItem* CollageImageGroupItem::GetImageItem() const
{
    return impl->image;
}

TirvaneDrawingTools::AddItem* CollageImageGroupItem::GetAddItem() const
{
    return impl->addItem;
}

CollageImageEditWidget* CollageImageGroupItem::GetEditWidget() const
{
    // Null once the popup has been destroyed.
    return impl->panel.data();
}

DragAndDropBase& CollageImageGroupItem::GetDropHandler() const
{
    return *impl->drops;
}

double CollageImageGroupItem::GetPendingZoom() const
{
    // Zero when no wheel zoom waits for its commit.
    return impl->pendingZoom;
}

bool CollageImageGroupItem::IsEditEnabled() const
{
    return impl->editEnabled;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

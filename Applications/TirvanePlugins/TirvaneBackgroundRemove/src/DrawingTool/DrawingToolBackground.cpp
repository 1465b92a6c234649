/*
 * Shows the document's selection mask over the canvas as up to two layers: a coloured picture of
 * its marks, and an outline with a grey overlay when an object has been found. Each layer goes
 * from mask to image, into a cache shared by successive tools, and from there to a graphics item,
 * so a Keep call or a cache hit must come before the matching Show call. Large masks are worked on
 * in a pool thread, while the cache, the pixmaps and the scene stay with the interface thread.
 * Masks are compared by identity, which relies on the document replacing masks instead of editing
 * them. The tool also carries the smoothing level into the document and answers right clicks on
 * the object.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Helpers/PaintContours.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPixmap>
#include <QThreadPool>
#include <QTransform>

#include <glog/logging.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

using DovizIded::IDovizIdedBrush;
using Util::ObjectsConnector;

namespace {

// The settings painter as one of the background-removal selection painters, or null.
DovizIded::SettingsPainterSelCommonRemoveBackground* AsRemoveBackgroundPainter(
    const SP<DovizIded::ISettingsPainter>& painter)
{
    // A null painter gives null as well, so callers need one test for both cases. The result
    // borrows from the smart pointer, which has to outlive it.
    return dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground*>(painter.get());
}

// Runs work over the rows [0, rows) in bands on the thread pool: the layers of a large photo are made on
// the interface thread, which should hold them as briefly as it can.
void ForEachRowBand(int rows, const std::function<void(int first, int last)>& work)
{
    // Rounding up keeps the last partial band: 130 rows give (130 + 63) / 64 = 3 bands, covering
    // rows 0-64, 64-128 and 128-130. Zero rows give no band, and work is not called.
    constexpr int BAND_ROWS = 64;
    const int bands = (rows + BAND_ROWS - 1) / BAND_ROWS;
    // One range may span several bands, and ranges run at the same time, so work may write only to
    // the rows it is given. The call returns when all bands are done, which is why callers can
    // capture locals by reference.
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        work(range.start * BAND_ROWS, std::min(rows, range.end * BAND_ROWS));
    });
}

// The layers last shown for a selection mask, kept for the tool made next: a brush change makes a new
// tool over the same selection, which shows them as they are instead of making them again. The mask is
// held, so that another mask can never take its address while it is kept.
struct ShownLayers
{
    // This mask and the view below are the key of the marks entry. A null pixmap under a matching
    // key is a valid answer: the mask has nothing to show.
    SP<Proc::IDataVideo> marksMask;
    DrawingToolBackground::MarksView marksView = DrawingToolBackground::MarksView::Marks;
    QPixmap marks;
    QTransform marksTransform;

    // The outline entry has its own key of mask, mask type and smoothing, so it can be replaced
    // without touching the marks entry.
    SP<Proc::IDataVideo> outlineMask;
    int maskType = -1;
    int smoothing = -1;
    // False is a remembered result too: the selection was examined and has no outline to show.
    bool found = false;
    DovizIded::IMaskContours::Contours contours;
    QPixmap overlay;
    QTransform overlayTransform;
};

// Built on first use, because a QPixmap needs the running GUI application. It has no lock, so
// workers must hand their images back instead of writing here.
ShownLayers& Shown()
{
    static ShownLayers shown;
    return shown;
}

// How many of these tools exist (all on the interface thread).
int g_liveTools = 0;

// Masks of at least this many pixels have their layers made on a worker thread.
double g_layersAsideFrom = 4e6;

// Multiplying as double keeps large dimensions from overflowing. With the threshold at 4e6, a 2000
// by 2000 mask goes to a worker, and one of 1999 by 2000 (3,998,000 pixels) is done at once.
bool MadeAside(const Proc::IDataVideo& mask)
{
    const Conf::FrameInfo& info = *mask.GetFrameInfo();
    return static_cast<double>(info.width) * info.height >= g_layersAsideFrom;
}

}  // namespace

// What the workers making layers share with the tool: whether it still takes their results.
struct DrawingToolBackground::Aside
{
    // Makes testing alive and posting the result one step as seen by the destructor. The struct is
    // held by shared pointer, so a worker can still lock it after the tool has gone.
    std::mutex mutex;
    bool alive = true;
};

// The threshold is shared by all tools and applies from the next layer made; 0 sends every mask to
// a worker.
void DrawingToolBackground::SetLayersAsideFrom(double pixels)
{
    g_layersAsideFrom = pixels;
}

// work runs on a pool thread and must not use the tool's changing state, as the tool can be
// destroyed meanwhile. The function it returns runs later on the tool's own thread and may use
// members.
void DrawingToolBackground::RunAside(std::function<std::function<void()>()> work)
{
    const std::shared_ptr<Aside> aside = m_aside;
    DrawingToolBackground* tool = this;
    QThreadPool::globalInstance()->start([aside, tool, work = std::move(work)] {
        std::function<void()> show;
        try {
            show = work();
        } catch (const std::exception& error) {
            // An exception must not leave a pool task, so it ends here. Nothing is posted, and the
            // layers on screen stay as they are.
            LOG(ERROR) << "A layer of the selection could not be made: " << error.what();
            return;
        }
        // Handed over while the tool is known to live; a tool that goes first drops it with its events.
        std::lock_guard<std::mutex> lock(aside->mutex);
        // Queued explicitly, so that show runs from the event loop of the tool's thread and not
        // here on the pool thread.
        if (aside->alive)
            QMetaObject::invokeMethod(tool, std::move(show), Qt::QueuedConnection);
    });
}

DrawingToolBackground::GrayRegionItem::GrayRegionItem() : Unrenderable(this) {}

DrawingToolBackground::GrayRegionItem::~GrayRegionItem() = default;

DrawingToolBackground::MarksItem::MarksItem() : Unrenderable(this) {}

DrawingToolBackground::MarksItem::~MarksItem() = default;

// withOverlay sets the kind of tool: with it, the marks are coloured and the outline is shown and
// kept up to date; without it, the mask is shown in the edge colours and the contour signals are
// not listened to.
DrawingToolBackground::DrawingToolBackground(QGraphicsView& view,
                                             const SP<DovizIded::IDovizIdedDrawer>& drawer, bool withOverlay)
    : DrawingToolBaseBrush(view, drawer),
      m_grayItem(std::make_unique<GrayRegionItem>()),
      m_marksItem(std::make_unique<MarksItem>()),
      m_marksView(withOverlay ? MarksView::Marks : MarksView::EdgeMask),
      m_aside(std::make_shared<Aside>())
{
    m_grayItem->setZValue(UIDefaultValue::ZValue::GreyAreaOverlay);
    // The overlay pixmap can be smaller than the picture and is then enlarged by its transform, so
    // it is smoothed.
    m_grayItem->setTransformationMode(Qt::SmoothTransformation);
    // Under the grey overlay and the outline, over the canvas and the stroke's patches.
    m_marksItem->setZValue(UIDefaultValue::ZValue::FigureButtonItem);
    // If the previous tool showed the same mask in the same view, this takes the layer from the
    // cache and the change of tool costs no new image.
    UpdateMarks();

    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(Int::SELECTED_AREA_CLICKED_INSIDE, this,
                                      SIGNAL(selectedAreaClickedInside(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::SET_PROGRESS_BAR_WIDGET, this,
                                      SIGNAL(setProgressBarWidget(ProgressBarWidgetType)));
    if (withOverlay) {
        // Shows the present state first, since the signals registered below only report later
        // changes.
        OnUpdateItems();
        ObjectsConnector::registerReceiver(IObjectsConnectorID::REMOVE_BACKGROUND_UPDATE_CONTOUR, this,
                                           SLOT(OnUpdateItems()));
        ObjectsConnector::registerReceiver(IObjectsConnectorID::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS, this,
                                           SLOT(OnSetSmoothContours(int)));
        ObjectsConnector::registerReceiver(
            IObjectsConnectorID::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED, this,
            SLOT(OnSetSmoothContoursFinished()));
    }
    // A brush change makes the next tool before the last one goes: the progress bar stays compact between
    // them instead of being made twice.
    if (g_liveTools++ == 0)
        emit setProgressBarWidget(ProgressBarWidgetType::Compact);
}

DrawingToolBackground::~DrawingToolBackground()
{
    {
        // Waits for a worker that is just posting its result. Once alive is false no worker posts
        // to this object, so the rest of the destruction cannot race with one.
        std::lock_guard<std::mutex> lock(m_aside->mutex);
        m_aside->alive = false;
    }
    // Sends the same zero action as a right click outside the object, so listeners do not keep an
    // action from a tool that is gone.
    emit selectedAreaClickedInside(MenuActionType(0));
    // Counterpart of the count in the constructor: on a brush change it goes from 1 to 2 and back
    // to 1, so neither signal is sent. Only the last tool to go restores the dialog form.
    if (--g_liveTools == 0)
        emit setProgressBarWidget(ProgressBarWidgetType::Dialog);
    RemoveItems();
    if (m_marksItem->scene())
        m_marksItem->scene()->removeItem(m_marksItem.get());
    m_grayItem.reset();
    m_marksItem.reset();
}

// Must be called from inside a catch block, because it picks up the exception being handled. The
// during text goes to the log only; the exception itself is sent on as an event.
void DrawingToolBackground::ReportFailure(const char* during)
{
    const boost::exception_ptr error = boost::current_exception();
    LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
    emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
}

// Marks of both kinds are required: with only foreground or only background strokes no object
// counts as found, and neither outline nor object menu is offered.
bool DrawingToolBackground::IsAreaFound(const DovizIded::IDovizIdedDrawer& drawer)
{
    return drawer.GetMaskInfo(-1).GetBlenderInitializer().GetMaskType() == 0 &&
           drawer.HasMarks({IDovizIdedBrush::INDEX_SELECT_FOREGROUND}) &&
           drawer.HasMarks({IDovizIdedBrush::INDEX_SELECT_BACKGROUND});
}

// Called on the interface thread or on a worker, so it works from its arguments alone. The result
// depends on smoothing, which is why the level is part of the cache key.
DovizIded::IMaskContours::Contours DrawingToolBackground::OutlineOf(const Proc::IDataVideo& mask,
                                                                    int smoothing)
{
    // The outline of a large selection is traced on a copy of the size the marks layer shows: the full
    // mask's region and trace would keep the interface thread for many passes over its pixels.
    return DovizIded::CoreUtil::ShownOutline(
        mask, {IDovizIdedBrush::INDEX_SELECT_FOUND, IDovizIdedBrush::INDEX_SELECT_FOREGROUND}, smoothing,
        IDovizIdedBrush::INDEX_SELECT_FOREGROUND, IDovizIdedBrush::INDEX_SELECT_BACKGROUND, MARKS_EXTENT);
}

// Resetting m_shown keeps the next OnUpdateItems from taking its early return while nothing is on
// screen. The path items are deleted here, after leaving the scene; the grey item is only
// detached, to be used again.
void DrawingToolBackground::RemoveItems()
{
    m_shown = ShownSelection();
    for (TirvaneDrawingTools::PathItem* item : m_outline) {
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
    m_outline.clear();
    if (m_grayItem && m_grayItem->scene())
        m_grayItem->scene()->removeItem(m_grayItem.get());
}

void DrawingToolBackground::HandleResetWorkspaceController()
{
    // The document goes: its masks are not held for a tool to come, and layers being made are dropped.
    Shown() = ShownLayers();
    // A result still on its way compares its selection with these two members, finds them empty
    // and returns, so it cannot refill the cache that was just cleared.
    m_marksWanted = nullptr;
    m_outlineWanted = ShownSelection();
    RemoveItems();
    if (m_marksItem->scene())
        m_marksItem->scene()->removeItem(m_marksItem.get());
    DrawingToolBaseBrush::HandleResetWorkspaceController();
}

// Tries the cheapest way first: already on screen, in the cache, no object found, made here, made
// on a worker. Every way that shows something ends in ShowOutline, which reads the cache.
void DrawingToolBackground::OnUpdateItems()
{
    try {
        const SP<Proc::IDataVideo> mask = m_drawer ? m_drawer->GetSelectionMask(-1) : nullptr;
        // A selection mask is not changed once the document holds it: the same mask, mask type, level and
        // scene show as they are shown.
        ShownSelection next;
        if (mask) {
            // Serves only to compare identity; the reference that keeps the mask alive is in the
            // cache.
            next.mask = mask.get();
            next.maskType = m_drawer->GetMaskInfo(-1).GetBlenderInitializer().GetMaskType();
            next.smoothing = m_smoothingLevel;
            // The scene belongs to the comparison because items put into one scene are not visible
            // after the view has been given another.
            next.scene = m_view.scene();
            if (next == m_shown)
                return;
        }
        if (!mask) {
            RemoveItems();
            // Also cancels a result being made, which would otherwise put an outline back over an
            // empty selection.
            m_outlineWanted = ShownSelection();
            m_shown = next;
            return;
        }
        // The outline and the overlay of this selection, as a tool before this one made them, else made
        // now (a large one on a worker, while the layers shown stay) and kept for the next tool.
        const ShownLayers& layers = Shown();
        // The scene is left out of this test: contours and pixmap do not depend on it, and
        // ShowOutline adds them to the current one.
        if (layers.outlineMask == mask && layers.maskType == next.maskType &&
            layers.smoothing == next.smoothing) {
            ShowOutline(next);
            return;
        }
        if (!IsAreaFound(*m_drawer)) {
            // The negative answer is kept under the same key. ShowOutline then only clears the old
            // items, and the next tool need not ask again.
            KeepOutline(mask, next, false, {}, QImage(), QTransform());
            ShowOutline(next);
            return;
        }
        // Copied because the worker must not read the member, which the interface thread may
        // change at any time.
        const int smoothing = m_smoothingLevel;
        if (!MadeAside(*mask)) {
            const DovizIded::IMaskContours::Contours contours = OutlineOf(*mask, smoothing);
            QTransform transform;
            QImage overlay = MakeOverlay(mask, contours, transform);
            KeepOutline(mask, next, true, contours, std::move(overlay), transform);
            ShowOutline(next);
            return;
        }
        // The same selection is already with a worker; starting again would trace it twice.
        if (m_outlineWanted == next)
            return;
        // Set before the worker starts. A later request overwrites it, which is how only the
        // newest result gets shown.
        m_outlineWanted = next;
        RunAside([this, mask, next, smoothing]() -> std::function<void()> {
            // The results sit in shared pointers because std::function must be copyable, and
            // copying the closure should not copy contours or pixels. The captured mask stays
            // alive until the work is done.
            auto contours = std::make_shared<DovizIded::IMaskContours::Contours>(OutlineOf(*mask, smoothing));
            auto transform = std::make_shared<QTransform>();
            auto overlay = std::make_shared<QImage>(MakeOverlay(mask, *contours, *transform));
            return [this, mask, next, contours, overlay, transform] {
                // If selection B was requested while A was being traced, A's result stops here and
                // leaves the wait for B in place.
                if (!(m_outlineWanted == next))
                    return;
                m_outlineWanted = ShownSelection();
                KeepOutline(mask, next, true, *contours, std::move(*overlay), *transform);
                ShowOutline(next);
            };
        });
    } catch (const std::exception&) {
        ReportFailure("The object's outline could not be shown");
    }
}

void DrawingToolBackground::KeepOutline(const SP<Proc::IDataVideo>& mask, const ShownSelection& selection,
                                        bool found, const DovizIded::IMaskContours::Contours& contours,
                                        QImage overlay, const QTransform& transform)
{
    ShownLayers& layers = Shown();
    layers.outlineMask = mask;
    layers.maskType = selection.maskType;
    layers.smoothing = selection.smoothing;
    layers.found = found;
    layers.contours = contours;
    // The conversion to a pixmap is done here on the interface thread, which is why workers
    // deliver a QImage. A null image becomes an empty pixmap.
    layers.overlay = overlay.isNull() ? QPixmap() : QPixmap::fromImage(std::move(overlay));
    layers.overlayTransform = transform;
}

void DrawingToolBackground::ShowOutline(const ShownSelection& selection)
{
    RemoveItems();
    // Has to follow RemoveItems, which resets it. It is set even when no object was found, so
    // repeated updates of such a selection return early.
    m_shown = selection;
    const ShownLayers& layers = Shown();
    if (!layers.found)
        return;
    QGraphicsScene* scene = m_view.scene();
    for (const DovizIded::IMaskContours::Contour& contour : layers.contours) {
        auto* item = new TirvaneDrawingTools::PathItem(m_view, false);
        QPoint previous;
        bool first = true;
        // Skips points that repeat their predecessor: (5,5), (5,5), (6,5) adds two points. The
        // first flag is needed because a fresh QPoint is (0,0), and a contour starting there would
        // lose its first point.
        for (const auto& point : contour) {
            const QPoint next(point.x, point.y);
            if (!first && next == previous)
                continue;
            item->AddPoint(next);
            previous = next;
            first = false;
        }
        item->Close();
        if (scene)
            scene->addItem(item);
        // addItem gives the item to the scene, but this list is what RemoveItems uses to take it
        // back and delete it.
        m_outline.push_back(item);
    }
    m_grayItem->setPixmap(layers.overlay);
    // Stretches the possibly reduced overlay to the size of the full picture. The path items need
    // no transform, as the cached contours are in full-size coordinates.
    m_grayItem->setTransform(layers.overlayTransform);
    if (scene)
        scene->addItem(m_grayItem.get());
}

// Works in place: alpha arrives with the contours painted as nonzero values and leaves as the
// finished overlay. Background pixels and painted pixels become 0, the remaining ones 0x80, about
// half opaque.
void DrawingToolBackground::ComputeOverlayAlpha(const Proc::IDataVideo& mask, Proc::IDataVideo& alpha)
{
    const Proc::ConstPlane source = mask.GetPlane(0);
    const Proc::Plane target = alpha.GetPlane(0);
    // The smaller of both sizes bounds the loops, so neither plane is read or written past its
    // end.
    const std::uint32_t width = std::min(source.widthBytes, target.widthBytes);
    const std::uint32_t rows = std::min(source.rows, target.rows);
    ForEachRowBand(static_cast<int>(rows), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* in = source.data + std::ptrdiff_t(y) * source.stride;
            std::uint8_t* out = target.data + std::ptrdiff_t(y) * target.stride;
            for (std::uint32_t x = 0; x < width; ++x)
                out[x] = (in[x] != IDovizIdedBrush::INDEX_SELECT_BACKGROUND && out[x] == 0) ? 0x80 : 0;
        }
    });
}

QImage DrawingToolBackground::OverlayImage(const Proc::IDataVideo& alpha)
{
    // Black under the alpha, in the pixmap's own premultiplied format: no filled frame, alpha insertion
    // and conversion.
    const Proc::ConstPlane plane = alpha.GetPlane(0);
    // The plane holds one byte per pixel, so its width in bytes is the image width.
    QImage image(static_cast<int>(plane.widthBytes), static_cast<int>(plane.rows),
                 QImage::Format_ARGB32_Premultiplied);
    // A failed allocation or an empty size gives a null image, which KeepOutline stores as no
    // overlay.
    if (image.isNull())
        return image;
    // Taken once before the bands start: the non-const bits() may detach the image, which must not
    // happen from several threads.
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const int width = image.width();
    ForEachRowBand(image.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* in = plane.data + std::ptrdiff_t(y) * plane.stride;
            auto* out = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
            // An alpha of 0x80 becomes 0x80000000, which is black at half opacity. With all
            // colours zero the value is already premultiplied.
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<QRgb>(in[x]) << 24;
        }
    });
    return image;
}

// Returns the very same mask when it fits into extent, and MakeOverlay relies on that to see
// whether it was reduced. With extent 1000, a 4000 by 3000 mask has scale 0.25 and becomes 1000 by
// 750.
SP<Proc::IDataVideo> DrawingToolBackground::ReducedMask(const SP<Proc::IDataVideo>& mask, int extent)
{
    const int width = static_cast<int>(mask->GetFrameInfo()->width);
    const int height = static_cast<int>(mask->GetFrameInfo()->height);
    if (width <= extent && height <= extent)
        return mask;
    const double scale = static_cast<double>(extent) / std::max(width, height);
    Conf::FrameInfo info = *mask->GetFrameInfo();
    // The lower bound of 1 matters for very narrow masks: with extent 1000, a mask of 10000 by 1
    // would otherwise round to a height of 0.
    info.width = static_cast<decltype(info.width)>(std::max(1, static_cast<int>(std::lround(width * scale))));
    info.height =
        static_cast<decltype(info.height)>(std::max(1, static_cast<int>(std::lround(height * scale))));
    const SP<Proc::IDataVideo> reduced =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    const Proc::ConstPlane in = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
    const Proc::Plane out = reduced->GetPlane(0);
    const int shownWidth = static_cast<int>(info.width);
    const int shownHeight = static_cast<int>(info.height);
    // Source columns are worked out once and used for every row. From width 4000 to 1000, x = 0
    // takes column 0.5 * 4 = 2 and x = 999 takes column 3998. Values are picked, not averaged,
    // because they are labels and a mean of two labels would be a different label.
    std::vector<int> columns(static_cast<std::size_t>(shownWidth));
    for (int x = 0; x < shownWidth; ++x)
        columns[std::size_t(x)] = std::min(width - 1, static_cast<int>((x + 0.5) * width / shownWidth));
    ForEachRowBand(shownHeight, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const int row = std::min(height - 1, static_cast<int>((y + 0.5) * height / shownHeight));
            const std::uint8_t* source = in.data + std::ptrdiff_t(row) * in.stride;
            std::uint8_t* target = out.data + std::ptrdiff_t(y) * out.stride;
            for (int x = 0; x < shownWidth; ++x)
                target[x] = source[columns[std::size_t(x)]];
        }
    });
    return reduced;
}

QImage DrawingToolBackground::MakeOverlay(const SP<Proc::IDataVideo>& mask,
                                          const DovizIded::IMaskContours::Contours& contours,
                                          QTransform& transform)
{
    // A large selection is shown from a reduced copy, as the marks layer is: the view shows the whole
    // picture at a fraction of its pixels.
    const SP<Proc::IDataVideo> shown = ReducedMask(mask, MARKS_EXTENT);
    const Conf::FrameInfo& full = *mask->GetFrameInfo();
    const Conf::FrameInfo& reduced = *shown->GetFrameInfo();
    // Taken from the rounded sizes instead of the ideal scale, so the layer covers the picture
    // exactly: 3001 rows reduced to 750 give 750 / 3001, not 0.25.
    const double sx = static_cast<double>(reduced.width) / full.width;
    const double sy = static_cast<double>(reduced.height) / full.height;
    // A copy is scaled, because the caller keeps the full-size contours for the outline items.
    DovizIded::IMaskContours::Contours outline = contours;
    if (shown != mask) {
        for (DovizIded::IMaskContours::Contour& contour : outline)
            for (auto& point : contour) {
                // With factors of 0.25, the full-size point (2000, 1500) becomes (500, 375) on the
                // reduced mask.
                point.x = static_cast<decltype(point.x)>(std::lround(point.x * sx));
                point.y = static_cast<decltype(point.y)>(std::lround(point.y * sy));
            }
    }
    Conf::FrameInfo info = reduced;
    const SP<Proc::IDataVideo> alpha =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    const Proc::Plane clear = alpha->GetPlane(0);
    // Must come before the contours are painted: ComputeOverlayAlpha takes every nonzero byte as
    // painted, so leftover values in the new frame would make holes in the overlay.
    ForEachRowBand(static_cast<int>(clear.rows), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            std::fill_n(clear.data + std::ptrdiff_t(y) * clear.stride, clear.widthBytes, std::uint8_t(0));
    });
    DovizIded::CoreUtil::PaintContours(alpha, outline, true);
    ComputeOverlayAlpha(*shown, *alpha);
    // The inverse of the reduction, for the graphics item: a factor of 0.25 gives a scale of 4.
    transform = QTransform::fromScale(1.0 / sx, 1.0 / sy);
    return OverlayImage(*alpha);
}

QVector<QRgb> DrawingToolBackground::MarksColours(MarksView view)
{
    // One entry for each possible byte value, so a mask pixel can index the table without a range
    // check. Values given no colour stay transparent.
    QVector<QRgb> colours(256, qRgba(0, 0, 0, 0));
    if (view == MarksView::Marks) {
        colours[IDovizIdedBrush::INDEX_SELECT_FOREGROUND] = qRgba(40, 200, 90, 150);
        colours[IDovizIdedBrush::INDEX_SELECT_BACKGROUND] = qRgba(230, 50, 50, 150);
        return colours;
    }
    // The object is clear; the rest is covered as the removal will take it away.
    for (int value = 0; value < colours.size(); ++value) {
        if (value != IDovizIdedBrush::INDEX_SELECT_FOREGROUND && value != IDovizIdedBrush::INDEX_SELECT_FOUND)
            colours[value] = qRgba(30, 40, 90, 166);
    }
    // Set after the loop, which has given this value the cover colour as well.
    colours[IDovizIdedBrush::INDEX_SELECT_REFINE_EDGE] = qRgba(255, 200, 0, 130);
    return colours;
}

// Returns a null image for an empty mask, a failed allocation or a picture that would be
// transparent throughout, so that no item is put into the scene for nothing. It uses no state of
// the tool and can run on a worker.
QImage DrawingToolBackground::MarksImage(const Proc::IDataVideo& mask, MarksView view)
{
    const Proc::ConstPlane plane = mask.GetPlane(0);
    const int width = static_cast<int>(mask.GetFrameInfo()->width);
    const int height = static_cast<int>(mask.GetFrameInfo()->height);
    if (width <= 0 || height <= 0)
        return QImage();
    const QVector<QRgb> colours = MarksColours(view);
    // Capped at 1, so a small mask is shown at its own size and never enlarged.
    const double scale = std::min(1.0, static_cast<double>(MARKS_EXTENT) / std::max(width, height));
    const int shownWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    // Made in the pixmap's own premultiplied format: the layer of a large photo is made again at every
    // frame, and its conversion from indexed colours took the interface thread longer than its sampling.
    std::vector<QRgb> premultiplied(static_cast<std::size_t>(colours.size()));
    // Converting the 256 table entries replaces a conversion for each pixel. The foreground colour
    // (40, 200, 90) with alpha 150 becomes (24, 118, 53) with alpha 150.
    for (int value = 0; value < colours.size(); ++value)
        premultiplied[std::size_t(value)] = qPremultiply(colours[value]);
    QImage image(shownWidth, shownHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    // Each shown pixel takes the mask value at its centre.
    std::vector<int> columns(static_cast<std::size_t>(shownWidth));
    for (int x = 0; x < shownWidth; ++x)
        columns[std::size_t(x)] = std::min(width - 1, static_cast<int>((x + 0.5) * width / shownWidth));
    // Atomic because bands on different threads may set it at the same time.
    std::atomic<bool> shows{false};
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    ForEachRowBand(shownHeight, [&](int first, int last) {
        // Gathers the pixels of this call's rows, so the shared flag is written at most once per
        // call. A fully transparent colour is 0 when premultiplied, so a nonzero result means
        // something is visible.
        QRgb any = 0;
        for (int y = first; y < last; ++y) {
            const int row = std::min(height - 1, static_cast<int>((y + 0.5) * height / shownHeight));
            const std::uint8_t* in = plane.data + std::ptrdiff_t(row) * plane.stride;
            auto* out = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
            for (int x = 0; x < shownWidth; ++x) {
                out[x] = premultiplied[in[columns[std::size_t(x)]]];
                any |= out[x];
            }
        }
        if (any != 0)
            shows = true;
    });
    return shows ? image : QImage();
}

void DrawingToolBackground::HandleFrameInternal(const DrawerEventFrame& event)
{
    // Has to come first, as it decides whether a worker is awaited. If so, the base handling is
    // skipped here and made up when the result arrives.
    UpdateMarks();
    // While the marks layer of a new selection is made aside, the stroke's patches stay on screen.
    m_patchesKept = m_marksWanted != nullptr;
    if (!m_patchesKept)
        DrawingToolBaseBrush::HandleFrameInternal(event);
}

void DrawingToolBackground::UpdateMarks()
{
    try {
        const SP<Proc::IDataVideo> mask = m_drawer ? m_drawer->GetSelectionMask(-1) : nullptr;
        // The document does not change a selection mask it holds: the layer shown for this mask stays.
        if (mask && mask == m_marksMask && m_marksItem->scene() && m_marksItem->scene() == m_view.scene())
            return;
        if (!mask) {
            // Cancels a layer being made, so that it cannot appear after the selection has gone.
            m_marksWanted = nullptr;
            ShowMarks(nullptr);
            return;
        }
        // The layer a tool before this one made of the same mask is shown as it is; a new one of a large
        // mask is made on a worker, while the layer shown stays.
        const ShownLayers& layers = Shown();
        // The view is compared too, since the two kinds of tool colour the same mask differently.
        if (layers.marksMask == mask && layers.marksView == m_marksView) {
            m_marksWanted = nullptr;
            ShowMarks(mask);
            return;
        }
        const MarksView view = m_marksView;
        if (!MadeAside(*mask)) {
            m_marksWanted = nullptr;
            KeepMarks(mask, view, MarksImage(*mask, view));
            ShowMarks(mask);
            return;
        }
        // Frames can arrive faster than a large layer is made; a mask already with a worker is not
        // started again.
        if (m_marksWanted == mask)
            return;
        m_marksWanted = mask;
        RunAside([this, mask, view]() -> std::function<void()> {
            auto image = std::make_shared<QImage>(MarksImage(*mask, view));
            return [this, mask, view, image] {
                // A newer mask or none is wanted by now: this result is dropped, and the newer
                // request keeps its mark.
                if (m_marksWanted != mask)
                    return;
                m_marksWanted = nullptr;
                KeepMarks(mask, view, std::move(*image));
                ShowMarks(mask);
                // Makes up the base handling that HandleFrameInternal skipped, after the new layer
                // is in place so that no gap shows between patches and layer. During a stroke it
                // is left out.
                if (m_patchesKept && !IsPainting())
                    DrawingToolBaseBrush::HandleFrameInternal(DrawerEventFrame());
                m_patchesKept = false;
            };
        });
    } catch (const std::exception&) {
        ReportFailure("The selection could not be shown");
    }
}

void DrawingToolBackground::KeepMarks(const SP<Proc::IDataVideo>& mask, MarksView view, QImage image)
{
    ShownLayers& layers = Shown();
    layers.marksMask = mask;
    layers.marksView = view;
    // Cleared before the null check, so an image with nothing visible is stored as an empty entry
    // under the new key and the old picture cannot show for it.
    layers.marks = QPixmap();
    if (image.isNull())
        return;
    const Conf::FrameInfo& size = *mask->GetFrameInfo();
    // Each axis has its own factor because the image sides were rounded separately. A mask 4000
    // wide shown at 1000 is stretched by 4.
    layers.marksTransform = QTransform::fromScale(static_cast<double>(size.width) / image.width(),
                                                  static_cast<double>(size.height) / image.height());
    // The image is handed over: the pixmap takes its pixels without a copy.
    layers.marks = QPixmap::fromImage(std::move(image));
}

void DrawingToolBackground::ShowMarks(const SP<Proc::IDataVideo>& mask)
{
    if (m_marksItem->scene())
        m_marksItem->scene()->removeItem(m_marksItem.get());
    // Stays null unless the layer really enters a scene, so the early return in UpdateMarks is
    // taken only for a layer that is on screen.
    m_marksMask = nullptr;
    const ShownLayers& layers = Shown();
    // Shows only what the cache holds for this very mask; a null mask or an empty picture leaves
    // the old layer removed.
    if (!mask || layers.marksMask != mask || layers.marks.isNull())
        return;
    m_marksItem->setTransform(layers.marksTransform);
    m_marksItem->setPixmap(layers.marks);
    if (QGraphicsScene* scene = m_view.scene()) {
        scene->addItem(m_marksItem.get());
        m_marksMask = mask;
    }
}

void DrawingToolBackground::OnSetSmoothContours(int level)
{
    // Changes the preview only. The document receives the level when the change is finished or at
    // the next left press. Being part of the comparison, a new level makes OnUpdateItems build a
    // new outline.
    m_smoothingLevel = level;
    OnUpdateItems();
}

void DrawingToolBackground::OnSetSmoothContoursFinished()
{
    try {
        if (!m_drawer || !IsAreaFound(*m_drawer))
            return;
        const DovizIded::MaskInfo::MaskInfoEx current = m_drawer->GetMaskInfo(-1);
        if (!current.GetSettingsPainter())
            return;
        // The document holds the current painter, so the level is set on a clone, which then
        // replaces it through the new record.
        const SP<DovizIded::ISettingsPainter> clone = current.GetSettingsPainter()->Clone();
        DovizIded::SettingsPainterSelCommonRemoveBackground* painter = AsRemoveBackgroundPainter(clone);
        if (!painter)
            return;
        painter->SetSmoothingLevel(m_smoothingLevel);
        const SP<Proc::IDataVideo> mask = m_drawer->GetSelectionMask(-1);
        const int p = current.GetXRange().first;
        const int q = current.GetYRange().first;
        // The same mask is handed back with a new record: its pixels do not change, only the
        // settings stored with it. The ranges shrink to one unit at the old start, so an X range
        // starting at 100 becomes {100, 101}.
        DovizIded::MaskInfo::MaskInfoEx record;
        record.SetXRange({p, p + 1});
        record.SetYRange({q, q + 1});
        record.SetSettingsPainter(clone);
        record.SetBlenderInitializer(current.GetBlenderInitializer());
        m_drawer->SetSelectionMask(mask, record);
    } catch (const std::exception&) {
        ReportFailure("The contour smoothing could not be applied");
    }
}

bool DrawingToolBackground::HandleMousePressEvent(QMouseEvent* event)
{
    try {
        if (m_drawer && event->button() == Qt::LeftButton) {
            const SP<DovizIded::ISettingsPainter> current = m_drawer->GetSettingsPainter();
            const SP<DovizIded::ISettingsPainter> clone = current ? current->Clone() : nullptr;
            DovizIded::SettingsPainterSelCommonRemoveBackground* painter = AsRemoveBackgroundPainter(clone);
            // Brings the painter up to date before the base class handles the press below, so the
            // stroke begins with the chosen level. An equal level leaves the drawer's painter
            // alone.
            if (painter && painter->GetSmoothingLevel() != m_smoothingLevel) {
                painter->SetSmoothingLevel(m_smoothingLevel);
                m_drawer->SetSettingsPainter(clone, nullptr);
            }
        } else if (m_drawer && event->button() == Qt::RightButton) {
            // Zero stands unless the click hits the object, and it is sent as well, so listeners
            // also learn of clicks outside.
            MenuActionType action = MenuActionType(0);
            const SP<Proc::IDataVideo> mask = m_drawer->GetSelectionMask(-1);
            if (mask && IsAreaFound(*m_drawer)) {
                const QPoint viewPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
                const QPointF scene = m_view.mapToScene(viewPoint);
                const int x = qRound(scene.x());
                const int y = qRound(scene.y());
                const Conf::FrameInfo* info = mask->GetFrameInfo();
                // The signs are tested before the conversion to unsigned, where -1 would become
                // 4294967295. Together the tests keep the pixel read below inside the mask.
                if (x >= 0 && y >= 0 && std::uint32_t(x) < info->width && std::uint32_t(y) < info->height) {
                    const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
                    const std::uint8_t value = plane.data[std::ptrdiff_t(y) * plane.stride + x];
                    // Both the user's foreground strokes and the pixels found from them count as
                    // the object.
                    if (value == IDovizIdedBrush::INDEX_SELECT_FOREGROUND ||
                        value == IDovizIdedBrush::INDEX_SELECT_FOUND)
                        action = Copy;
                }
            }
            emit selectedAreaClickedInside(action);
        }
    } catch (const std::exception&) {
        ReportFailure("The press could not be handled");
    }
    // The base class gets every press, whichever button it was and also after a failure above.
    return DrawingToolBaseBrush::HandleMousePressEvent(event);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Keeps one picture of a collage cell: its source frame, its placement (scale and centre) and a
 * copy resized to cover the cell. The centre is the point of the resized picture that lies in the
 * middle of the cell, so it is rescaled or clamped when the cell, the scale or the frame changes.
 * Rebuild numbers each request and resizes through the service, while the former picture stays on
 * show; a late result is dropped by its number. The Adjust methods and the GetSettingsFor methods
 * return changed copies of the record and leave the helper as it was.
 */
#include <TirvaneCollage/Image/CollageImageHelper.h>

#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Threading/AsyncService.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

// Sizes are truncated; the small allowance keeps an exact product (3000 x 400 / 3000) from dropping a
// pixel to rounding noise.
int Truncated(double value)
{
    // Negative values and NaN fail the test and give 0, which callers see as an empty size.
    return value > 0 ? static_cast<int>(value + 1e-9) : 0;
}

// One coordinate of the centre kept where the picture of length picture covers the cell of length cell.
double Clamp(double value, double cell, double picture)
{
    // For a cell of 100 and a picture of 300 the centre may run from 50 to 250: 30 becomes 50 and
    // 270 becomes 250. NaN fails both tests and comes back unchanged, which SetImageSettings
    // relies on to find a picture never placed.
    if (cell / 2 - value > 0)
        return std::round(cell / 2);
    if (cell > cell / 2 - value + picture)
        return std::round(picture - cell / 2);
    return value;
}

QPointF ClampPoint(const QPointF& centre, const QSizeF& cell, const QSizeF& picture)
{
    return QPointF(Clamp(centre.x(), cell.width(), picture.width()),
                   Clamp(centre.y(), cell.height(), picture.height()));
}

// A fully transparent picture, in the format the view's pixmaps take without converting: its bytes come
// zeroed from the system, not filled here (a cell of a large collage takes a picture of tens of
// megabytes, made again at every change of the layout).
QImage Transparent(const QSize& size)
{
    if (size.isEmpty())
        return QImage();
    // Widened before the product, so that a large picture does not overflow int.
    const auto bytesPerLine = static_cast<qsizetype>(size.width()) * 4;
    void* bytes =
        std::calloc(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height()), 1);
    if (bytes == nullptr)
        return QImage();
    // The image owns the buffer from here: std::free runs on it when the last copy sharing it
    // goes.
    return QImage(static_cast<uchar*>(bytes), size.width(), size.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied, &std::free, bytes);
}

// A picture as the view's pixmaps take it without converting (premultiplied alpha), converted where
// it is made: on the resizing thread rather than on the interface thread when the pixmap is made.
QImage ForDisplay(QImage picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel() ||
        picture.format() == QImage::Format_ARGB32_Premultiplied)
        return picture;
    return std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QSize FrameSize(const SP<Proc::IDataVideo>& frame)
{
    const Conf::FrameInfo* info = frame ? frame->GetFrameInfo() : nullptr;
    // Without a frame the size is QSize(), which is -1 x -1: isEmpty() holds for it, and
    // CoverFactor gives 0 for such sides.
    return info ? QSize(static_cast<int>(info->width), static_cast<int>(info->height)) : QSize();
}

}  // namespace

bool CmpDouble(double a, double b, double epsilon)
{
    return std::fabs(a - b) < epsilon;
}

ICollageImageHelper::~ICollageImageHelper() = default;

struct CollageImageHelper::Impl
{
    explicit Impl(Resizer resize) : resizer(std::move(resize)) {}

    QSize PictureSizeFor(const QRectF& rect) const;
    void Rebuild();

    DovizIded::TranscalableImageInfo record{DovizIded::IToolsId::Collage};
    QRectF cell;
    QImage picture;
    QSize pictureSize;
    QColor colour;
    SP<Proc::IDataVideo> source;
    Resizer resizer;
    std::function<void()> listener;
    // Copy of requested for the resizing thread. It is shared with the tasks, so they can look up
    // the newest number without touching Impl.
    std::shared_ptr<std::atomic<int>> latest = std::make_shared<std::atomic<int>>(0);
    int requested = 0;
    // Number of the request that picture answers; it stays behind requested while a resize is
    // under way or after one that gave no image.
    int shown = 0;
    // Last, so that it goes first: it waits for a running resize before the rest is gone.
    std::unique_ptr<Util::AsyncService> service = std::make_unique<Util::AsyncService>();
};

QSize CollageImageHelper::Impl::PictureSizeFor(const QRectF& rect) const
{
    const QSize size = FrameSize(source);
    if (size.isEmpty())
        return QSize(qRound(rect.width()), qRound(rect.height()));
    // A 3000 x 2000 frame in a 400 x 400 cell has the factor 0.2 and gives 600 x 400; at Scale 1.5
    // it gives 900 x 600.
    const double factor = CoverFactor(size.width(), size.height(), rect.width(), rect.height()) *
                          record.RenderingSettings().Scale;
    return QSize(Truncated(size.width() * factor), Truncated(size.height() * factor));
}

void CollageImageHelper::Impl::Rebuild()
{
    const int generation = ++requested;
    latest->store(generation);
    pictureSize = PictureSizeFor(cell);
    // Nothing to resize: the transparent picture is the final answer, so the request counts as
    // shown at once. The new number also makes any resize still running obsolete.
    if (!source || pictureSize.isEmpty()) {
        picture = Transparent(pictureSize);
        shown = generation;
        return;
    }
    // The former picture shows until the resized one arrives, as it is: the cell's item draws it stretched
    // over the new size (a copy at that size would be made here, on the interface thread, at every change
    // of the layout).
    if (picture.isNull())
        picture = Transparent(pictureSize);
    // The task gets copies of all it needs, because the members may change on the interface thread
    // while it runs.
    auto result = std::make_shared<QImage>();
    const std::shared_ptr<std::atomic<int>> newest = latest;
    const SP<Proc::IDataVideo> frame = source;
    const QSize size = pictureSize;
    const Resizer resize = resizer;
    const std::shared_ptr<Util::AsyncService::Task> task =
        service->post([result, newest, generation, frame, size, resize] {
            // A task overtaken by a newer request while it waited skips the costly resize and
            // leaves the result null.
            if (newest->load() == generation)
                *result = ForDisplay(resize(frame, size));
        });
    task->SetCompletion([this, result, generation] {
        // The check is repeated because a newer request may have come in during the resize itself.
        // The completion uses members without a lock, so it has to run on the thread that uses the
        // helper.
        if (generation != requested || result->isNull())
            return;
        picture = result->size() == pictureSize ? *result : result->scaled(pictureSize);
        shown = generation;
        if (listener)
            listener();
    });
    service->run(task);
}

CollageImageHelper::CollageImageHelper() : CollageImageHelper(RuntimeResizer()) {}

CollageImageHelper::CollageImageHelper(Resizer resizer) : impl(std::make_unique<Impl>(std::move(resizer))) {}

CollageImageHelper::~CollageImageHelper() = default;

CollageImageHelper::Resizer CollageImageHelper::RuntimeResizer()
{
    struct Shared
    {
        std::mutex mutex;
        SP<Proc::IOneInputEffectVideo> effect;
    };
    // Copies of the returned function share this state, so the copy captured by a task and the one
    // kept in Impl use the same effect and the same lock.
    auto shared = std::make_shared<Shared>();
    return [shared](const SP<Proc::IDataVideo>& frame, const QSize& size) -> QImage {
        if (!frame || size.isEmpty())
            return QImage();
        // Held from SetSettings to the end of Process: the resizing thread and a caller of
        // FinishPicture or GetImageInRect may meet here, and one would otherwise resize with the
        // other's settings.
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->effect)
            shared->effect = Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
                Proc::SettingsResizer::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        Proc::SettingsResizer settings;
        settings.Mode = Proc::SettingsResizer::MODE_SIZE;
        settings.Fit = Proc::SettingsResizer::FIT_EXACT;
        settings.Width = size.width();
        settings.Height = size.height();
        settings.AspectNum = 1;
        settings.AspectDen = 1;
        settings.ExactWidth = true;
        settings.ExactHeight = true;
        // The width alone decides: 3000 to 600 uses the area method, while an equal or larger
        // width uses bicubic.
        const bool shrinking = size.width() < static_cast<int>(info.width);
        settings.Method =
            shrinking ? Proc::SettingsResizer::METHOD_AREA : Proc::SettingsResizer::METHOD_BICUBIC;
        shared->effect->SetSettings(settings);
        // The resizer hands back a frame of its own: the source stays untouched.
        SP<Proc::IDataVideo> work = frame;
        shared->effect->Process(work);
        return Util::ImageUtils::FrameToImage(work);
    };
}

double CollageImageHelper::CoverFactor(double w, double h, double tw, double th)
{
    if (w <= 0 || h <= 0)
        return 0.0;
    // A picture narrower in proportion than the target is fitted by width, any other by height, so
    // the remaining side overlaps. 3000 x 2000 into 400 x 200 compares 1.5 with 2 and gives 400 /
    // 3000, a picture 400 x 266 after truncation.
    if (th > 0 && w / h < tw / th)
        return tw / w;
    return th / h;
}

QPointF CollageImageHelper::CenterForCell(const QPointF& centre, const QSize& source, double scale,
                                          const QSizeF& from, const QSizeF& to)
{
    const auto pictureFor = [&source, scale](const QSizeF& cell) {
        const double factor =
            CoverFactor(source.width(), source.height(), cell.width(), cell.height()) * scale;
        return QSizeF(Truncated(source.width() * factor), Truncated(source.height() * factor));
    };
    const QSizeF before = pictureFor(from);
    const QSizeF after = pictureFor(to);
    if (std::isnan(centre.x()) || std::isnan(centre.y()) || after.isEmpty())
        return centre;
    // One ratio serves both axes, as the picture keeps its proportions. A 3000 x 2000 source at
    // scale 1 going from a 200 x 200 cell to 400 x 400 grows from 300 x 200 to 600 x 400, so a
    // centre of (120, 100) moves to (240, 200). With no former width the centre is just clamped.
    const double ratio = before.width() > 0 ? after.width() / before.width() : 1.0;
    QPointF moved = centre;
    if (before != after)
        moved = QPointF(std::round(centre.x() * ratio), std::round(centre.y() * ratio));
    return ClampPoint(moved, to, after);
}

const DovizIded::ShapeInfoBase& CollageImageHelper::GetImageSettings() const
{
    return impl->record;
}

DovizIded::ShapeInfoBase& CollageImageHelper::GetImageSettings()
{
    return impl->record;
}

const DovizIded::TranscalableImageInfo& CollageImageHelper::GetImageSettingsTyped() const
{
    return impl->record;
}

bool CollageImageHelper::HasImage() const
{
    // True as soon as a frame is set, even while its resized picture is still being made.
    return impl->source != nullptr;
}

DovizIded::TranscalableImageInfo CollageImageHelper::GetSettingsForFrame(
    const SP<Proc::IDataVideo>& frame) const
{
    DovizIded::TranscalableImageInfo info(impl->record);
    auto& placement = info.RenderingSettings();
    placement.Scale = 1.0;
    const QSize size = FrameSize(frame);
    const double factor = CoverFactor(size.width(), size.height(), impl->cell.width(), impl->cell.height());
    // The middle of the picture as it would be at scale 1 in the present cell; without a frame
    // both coordinates are 0.
    placement.CenterX = qRound(Truncated(size.width() * factor) * 0.5);
    placement.CenterY = qRound(Truncated(size.height() * factor) * 0.5);
    return info;
}

QPointF CollageImageHelper::GetScaledCenter(double scale) const
{
    const auto& placement = impl->record.RenderingSettings();
    const double current = placement.Scale;
    // The stored centre is in pixels at the current scale, so it is brought to scale 1 and then to
    // the new one: 300 at scale 1 becomes 450 at 1.5. The current scale is the divisor and must
    // not be 0.
    const QPointF candidate(std::round(placement.CenterX / current * scale),
                            std::round(placement.CenterY / current * scale));
    const QSizeF picture(impl->pictureSize.width() / current * scale,
                         impl->pictureSize.height() / current * scale);
    return ClampPoint(candidate, impl->cell.size(), picture);
}

DovizIded::TranscalableImageInfo CollageImageHelper::GetSettingsForScale(double scale) const
{
    DovizIded::TranscalableImageInfo info(impl->record);
    const QPointF centre = GetScaledCenter(scale);
    info.RenderingSettings().Scale = scale;
    info.RenderingSettings().CenterX = centre.x();
    info.RenderingSettings().CenterY = centre.y();
    return info;
}

DovizIded::TranscalableImageInfo CollageImageHelper::AdjustOnRotateImage(bool clockwise) const
{
    const double w = impl->pictureSize.width();
    const double h = impl->pictureSize.height();
    const auto& placement = impl->record.RenderingSettings();
    const double angle = clockwise ? M_PI / 2 : -M_PI / 2;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const auto turn = [c, s](const QPointF& p) {
        return QPointF(p.x() * c - p.y() * s, p.x() * s + p.y() * c);
    };
    // The centre and the corners are turned about the origin, then shifted so that the turned
    // picture starts at (0, 0) again. Clockwise, (200, 100) in a 600 x 400 picture turns to (-100,
    // 200); the corners reach left to -400 and up to 0, so the centre becomes (300, 200) in a
    // picture of 400 x 600.
    const QPointF centre = turn(QPointF(placement.CenterX, placement.CenterY));
    double left = centre.x();
    double top = centre.y();
    for (const QPointF& corner : {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}) {
        const QPointF turned = turn(corner);
        left = std::min(left, turned.x());
        top = std::min(top, turned.y());
    }
    DovizIded::TranscalableImageInfo info(impl->record);
    info.RenderingSettings().CenterX = centre.x() - left;
    info.RenderingSettings().CenterY = centre.y() - top;
    return info;
}

DovizIded::TranscalableImageInfo CollageImageHelper::AdjustOnFlipImage(bool horizontal) const
{
    const auto& placement = impl->record.RenderingSettings();
    // Mirrored across the picture, not the cell: in a picture 600 wide, 200 becomes 400.
    const QPointF flipped = horizontal
                                ? QPointF(impl->pictureSize.width() - placement.CenterX, placement.CenterY)
                                : QPointF(placement.CenterX, impl->pictureSize.height() - placement.CenterY);
    const QPointF centre = ClampPoint(flipped, impl->cell.size(), impl->pictureSize);
    DovizIded::TranscalableImageInfo info(impl->record);
    info.RenderingSettings().CenterX = centre.x();
    info.RenderingSettings().CenterY = centre.y();
    return info;
}

QRectF CollageImageHelper::GetItemRect() const
{
    return impl->cell;
}

QRectF CollageImageHelper::GetImageRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(impl->pictureSize));
}

QImage CollageImageHelper::GetImage() const
{
    return impl->picture;
}

QImage CollageImageHelper::GetImageInRect(const QRectF& rect) const
{
    const QSize frame = FrameSize(impl->source);
    if (frame.isEmpty())
        return Transparent(QSize(qRound(rect.width()), qRound(rect.height())));
    const double factor = CoverFactor(frame.width(), frame.height(), rect.width(), rect.height()) *
                          impl->record.RenderingSettings().Scale;
    // At least one pixel each way, so that a tiny rect still gets an image rather than a null one.
    const QSize size(std::max(1, Truncated(frame.width() * factor)),
                     std::max(1, Truncated(frame.height() * factor)));
    // The picture is the same photograph at the cell's size: scaling it is enough for a small picture.
    if (!impl->picture.isNull())
        return impl->picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Reached for instance when the frame was set while the cell was still empty, which leaves no
    // picture to scale. The resize then runs on the caller's thread.
    return impl->resizer(impl->source, size);
}

SP<Proc::IDataVideo> CollageImageHelper::GetImageFrame() const
{
    return impl->source;
}

void CollageImageHelper::SetImageSettings(const DovizIded::TranscalableImageInfo& info,
                                          const SP<Proc::IDataVideo>& frame, bool imageChanged)
{
    auto& placement = impl->record.RenderingSettings();
    const auto& given = info.RenderingSettings();
    impl->record.id = info.id;
    impl->record.SetSaved(info.IsSaved());
    placement.CellIndex = given.CellIndex;
    // Settings not marked as saved pass on just the id, the flag and the cell index: the scale,
    // the centre and the frame stay, even when imageChanged is set.
    if (!info.IsSaved())
        return;
    bool rebuild = false;
    if (!CmpDouble(given.Scale, placement.Scale, 1e-7)) {
        placement.Scale = given.Scale;
        rebuild = true;
    }
    if (imageChanged) {
        impl->source = frame;
        rebuild = true;
    }
    // Goes before the clamping, which needs the picture size for the new scale and frame.
    if (rebuild)
        impl->Rebuild();
    const QPointF centre =
        ClampPoint(QPointF(given.CenterX, given.CenterY), impl->cell.size(), impl->pictureSize);
    placement.CenterX = centre.x();
    placement.CenterY = centre.y();
    if (std::isnan(placement.CenterX) || std::isnan(placement.CenterY)) {
        placement.CenterX = qRound(impl->pictureSize.width() / 2.0);
        placement.CenterY = qRound(impl->pictureSize.height() / 2.0);
    }
}

void CollageImageHelper::SetCollageSettings(const QRectF& rect, const QColor& color)
{
    // qFuzzyCompare is relative and matches 0 with nothing but 0, so 1 is added to both sides. A
    // rect that differs by rounding noise is stored without a new resize.
    const QRectF& kept = impl->cell;
    const bool sameRect = qFuzzyCompare(rect.x() + 1, kept.x() + 1) &&
                          qFuzzyCompare(rect.y() + 1, kept.y() + 1) &&
                          qFuzzyCompare(rect.width() + 1, kept.width() + 1) &&
                          qFuzzyCompare(rect.height() + 1, kept.height() + 1);
    if (sameRect && color == impl->colour) {
        impl->cell = rect;
        impl->colour = color;
        return;
    }
    impl->cell = rect;
    impl->colour = color;
    const QSize before = impl->pictureSize;
    impl->Rebuild();
    auto& placement = impl->record.RenderingSettings();
    if (impl->pictureSize == before)
        return;
    // The former width is -1 before the first build, and a NaN centre marks a picture never
    // placed; neither can be rescaled. Otherwise the centre follows the picture: from 300 to 600
    // wide, 120 becomes 240.
    if (before.width() > 0 && !std::isnan(placement.CenterX) && !std::isnan(placement.CenterY)) {
        const double ratio = static_cast<double>(impl->pictureSize.width()) / before.width();
        const QPointF centre =
            ClampPoint(QPointF(std::round(placement.CenterX * ratio), std::round(placement.CenterY * ratio)),
                       impl->cell.size(), impl->pictureSize);
        placement.CenterX = centre.x();
        placement.CenterY = centre.y();
    } else if (impl->source) {
        // Never placed: the middle of the picture.
        placement.CenterX = qRound(impl->pictureSize.width() / 2.0);
        placement.CenterY = qRound(impl->pictureSize.height() / 2.0);
    }
}

void CollageImageHelper::ChangeCenterPoint(const QPointF& offset)
{
    auto& placement = impl->record.RenderingSettings();
    // Moving the picture right brings a point further left under the middle of the cell, hence the
    // minus: a centre of 300 with an offset of 10 becomes 290.
    const QPointF centre = ClampPoint(QPointF(placement.CenterX - offset.x(), placement.CenterY - offset.y()),
                                      impl->cell.size(), impl->pictureSize);
    placement.CenterX = centre.x();
    placement.CenterY = centre.y();
}

void CollageImageHelper::SetPictureListener(std::function<void()> listener)
{
    // Called when a resize made by the service has been taken over, not for a transparent picture
    // nor from FinishPicture.
    impl->listener = std::move(listener);
}

bool CollageImageHelper::IsPictureReady() const
{
    return impl->shown == impl->requested;
}

int CollageImageHelper::GetPictureBuilds() const
{
    // Counts requests, including those overtaken before their resize ran.
    return impl->requested;
}

void CollageImageHelper::FinishPicture()
{
    if (impl->shown == impl->requested || !impl->source || impl->pictureSize.isEmpty())
        return;
    // The resize on the helper's thread, when it runs, is waited for by the resizer's own lock; its
    // result, when it comes, is the same picture.
    const QImage result = ForDisplay(impl->resizer(impl->source, impl->pictureSize));
    if (result.isNull())
        return;
    impl->picture = result.size() == impl->pictureSize ? result : result.scaled(impl->pictureSize);
    // Marks the request as answered but leaves its number current, so a result still on its way
    // from the service is accepted too and calls the listener.
    impl->shown = impl->requested;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Renders sample pictures framed by a border preset and computes the size such a picture needs.
 * Both paths create a BorderPainter for the record and ask it for the margins around a rectangle.
 * A border drawn inside goes straight over the scaled sample; any other gets a canvas whose height
 * FramedHeight adapts to the margins.
 */
#include <TirvaneBorder/UI/PreviewProvider.h>

#include <TirvaneBorder/Painters/BorderPainter.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <glog/logging.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

const QString PreviewProvider::STUB_PIC = QStringLiteral(":/TirvaneBorder/Background/stubPicture/normal.png");

namespace {

// The painter of the record, or none for a shape without one.
std::unique_ptr<BorderPainter> PainterFor(const DovizIded::BorderInfo& info)
{
    // The painter's own exception becomes a null result, so one bad preset costs its preview and a
    // warning, not the whole gallery.
    try {
        return BorderPainter::Create(nullptr, info);
    } catch (const DovizIded::DovizIdedException& error) {
        LOG(WARNING) << "A border preset without a painter: " << error.what();
        return nullptr;
    }
}

// The height of a picture w wide whose framed aspect is that of the picture within its margins.
int FramedHeight(int width, int height, const Proc::CropInfoF& n)
{
    // The width is kept and the height is scaled and rounded up. For 210 by 140 with margins of 10
    // on each side: 210 / 230.5 * 160.5 is about 146.2, which gives 147.
    return static_cast<int>(
        std::ceil(width / (n.left + n.right + width + 0.5) * (height + n.top + n.bottom + 0.5)));
}

}  // namespace

struct PreviewProvider::Impl
{
    static QPixmap GetPreview(const QSize& size, const DovizIded::BorderInfo& info)
    {
        // A null pixmap is the answer for an empty size, a missing painter or an unreadable
        // sample.
        if (!size.isValid() || size.isEmpty())
            return QPixmap();
        const std::unique_ptr<BorderPainter> painter = PainterFor(info);
        const QImage sample(STUB_PIC);
        if (!painter || sample.isNull())
            return QPixmap();
        const QImage picture = sample.convertToFormat(QImage::Format_ARGB32)
                                   .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const Proc::CropInfoF m = painter->GetTransBounds(QRectF(0, 0, picture.width(), picture.height()));
        // Inside borders keep the picture's size. The copy shares its pixels until the painter
        // opened below writes to it.
        QImage canvas =
            painter->IsInside() ? picture : CreateImage(m, info, picture, BorderPainter::GetPadColor());
        {
            QPainter target(&canvas);
            // The painter gets the area within the margins: with margins of 10, a canvas of 210 by
            // 147 leaves 190 by 127 at (10, 10).
            painter->Paint(target, QRectF(m.left, m.top, canvas.width() - m.left - m.right,
                                          canvas.height() - m.top - m.bottom));
        }
        return QPixmap::fromImage(canvas);
    }

    // The picture's middle part on a canvas of its width and its framed height, the margins in pad.
    static QImage CreateImage(const Proc::CropInfoF& m, const DovizIded::BorderInfo& info,
                              const QImage& picture, const QColor& pad)
    {
        const int w = picture.width();
        const int h = picture.height();
        const Proc::CropInfoF n = BorderPainter::Create(nullptr, info)->GetTransBounds(QRectF(0, 0, w, h));
        QImage image(w, FramedHeight(w, h, n), picture.format());
        image.fill(pad);
        // Only the top margin comes off the height, so the copy runs down to the last row of the
        // picture. With the numbers above it is 190 by 130 at (10, 10).
        const QRect part(static_cast<int>(m.left), static_cast<int>(m.top),
                         static_cast<int>(w - m.left - m.right), static_cast<int>(h - m.top));
        QPainter copy(&image);
        // Source mode replaces the pad pixels, alpha included, instead of blending the picture
        // over them.
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(part.topLeft(), picture, part);
        return image;
    }
};

PreviewProvider::PreviewProvider() : impl(std::make_unique<Impl>()) {}

PreviewProvider::~PreviewProvider() = default;

QPixmap PreviewProvider::GetPreview(const QSize& size, const DovizIded::BorderInfo& info) const
{
    return impl->GetPreview(size, info);
}

QSize PreviewProvider::GetPreviewSize(const QSize& size, const DovizIded::BorderInfo& info) const
{
    const std::unique_ptr<BorderPainter> painter = PainterFor(info);
    // Without a painter there are no margins, so the requested size is returned unchanged.
    if (!painter)
        return size;
    const Proc::CropInfoF n = painter->GetTransBounds(QRectF(0, 0, size.width(), size.height()));
    return QSize(size.width(), FramedHeight(size.width(), size.height(), n));
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Renders a small picture of a collage layout and keeps it for later requests. GetPreview searches
 * a list of finished pictures by grid settings; on a miss it has GeneratePixmap paint a background
 * and, if the grid has rows, the collage over it. The painting runs through the same CollageHelper
 * and CollagePainter classes that lay out and draw a collage.
 */
#include <TirvaneCollage/UI/PreviewProvider.h>

#include <TirvaneCollage/DrawingTool/CollagePainter.h>
#include <TirvaneCollage/Geometry/CollageHelper.h>

#include <QImage>
#include <QPainter>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

const QColor PreviewProvider::STUB_COLOR("#1c2f47");

struct PreviewProvider::Impl
{
    QPixmap GetPreview(const QSize& size, const DovizIded::CollageInfo& info)
    {
        // A linear search, which needs only equality of the grid settings and no hash or order.
        for (const auto& pair : cache) {
            if (pair.first == info.RenderingSettings().GetGrid())
                return pair.second;
        }
        QPixmap picture = GeneratePixmap(size, info);
        // A null picture comes from an unusable size and is not stored, so a later request with a
        // usable size still gets rendered.
        if (!picture.isNull())
            cache.emplace_back(info.RenderingSettings().GetGrid(), picture);
        return picture;
    }

    static QPixmap GeneratePixmap(const QSize& size, const DovizIded::CollageInfo& info)
    {
        if (!size.isValid() || size.isEmpty())
            return QPixmap();
        QImage image(size, QImage::Format_ARGB32);
        image.fill(STUB_COLOR);
        // The check also guards the integer division below against zero. A width of 102 with 2
        // rows gives a CellWidth of 51.
        if (info.RenderingSettings().Rows > 0) {
            // The cell size is changed in a copy, so the caller's record keeps its full-size
            // value.
            DovizIded::CollageInfo copy(info);
            copy.RenderingSettings().CellWidth = size.width() / info.RenderingSettings().Rows;
            const CollageHelper helper(copy);
            const std::unique_ptr<CollagePainter> painter = CollagePainter::Create(nullptr, &helper);
            // Declared in this block so that painting on the image has ended before the image is
            // converted below.
            QPainter target(&image);
            painter->Paint(target);
        }
        return QPixmap::fromImage(image);
    }

    std::vector<std::pair<DovizIded::CollageInfoDetails::CollageGridInfo, QPixmap>> cache;
};

PreviewProvider::PreviewProvider() : impl(std::make_unique<Impl>()) {}

PreviewProvider::~PreviewProvider() = default;

QPixmap PreviewProvider::GetPreview(const QSize& size, const DovizIded::CollageInfo& info) const
{
    return impl->GetPreview(size, info);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

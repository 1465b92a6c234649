#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <EditCore/Shapes/CollageInfo.h>

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The pictures of the collage gallery: a layout's spacing painted in its colour on the STUB_COLOR
// ground. One picture is drawn per grid (rows, columns, cell width and cells) and served from then on
// whatever size is asked; a null picture (invalid size) is never kept. A grid without rows gives the
// plain ground.
class TIRVANECOLLAGE_EXPORT PreviewProvider
{
public:
    static const QColor STUB_COLOR;

    PreviewProvider();
    virtual ~PreviewProvider();
    PreviewProvider(const PreviewProvider&) = delete;
    PreviewProvider& operator=(const PreviewProvider&) = delete;

    QPixmap GetPreview(const QSize& size, const DovizIded::CollageInfo& info) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <EditCore/Shapes/BorderInfo.h>

#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// The pictures of the border gallery: the sample photograph scaled to the asked size with the border
// painted on it. A border drawn outside the picture keeps the width and takes the height its framed
// aspect asks (GetPreviewSize); one drawn inside keeps the size. Pictures are drawn anew each time.
// An invalid size, a sample that does not load or a shape without a painter gives a null picture.
class TIRVANEBORDER_EXPORT PreviewProvider
{
public:
    static const QString STUB_PIC;

    PreviewProvider();
    virtual ~PreviewProvider();
    PreviewProvider(const PreviewProvider&) = delete;
    PreviewProvider& operator=(const PreviewProvider&) = delete;

    QPixmap GetPreview(const QSize& size, const DovizIded::BorderInfo& info) const;
    QSize GetPreviewSize(const QSize& size, const DovizIded::BorderInfo& info) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

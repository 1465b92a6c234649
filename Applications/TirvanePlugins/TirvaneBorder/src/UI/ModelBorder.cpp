#include <TirvaneBorder/UI/ModelBorder.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

ModelBorder::ModelBorder(const PreviewProvider& provider, QObject* parent)
    : PresetGalleryModelT(provider, parent)
{
}

ModelBorder::~ModelBorder() = default;

QSize ModelBorder::PreviewSizeAt(int row) const
{
    return GetProvider().GetPreviewSize(GetPreviewSize(), GetItem(row)->GetInfoProvider()->GetPreviewInfo());
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

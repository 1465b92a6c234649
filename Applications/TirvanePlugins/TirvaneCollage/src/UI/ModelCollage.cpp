#include <TirvaneCollage/UI/ModelCollage.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

ModelCollage::ModelCollage(const PreviewProvider& provider, QObject* parent)
    : PresetGalleryModelT(provider, parent)
{
}

ModelCollage::~ModelCollage() = default;

QSize ModelCollage::PreviewSizeAt(int) const
{
    return GetPreviewSize();
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

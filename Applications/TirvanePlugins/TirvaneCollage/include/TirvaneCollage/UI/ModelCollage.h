#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>
#include <TirvaneCollage/UI/IItemModelCollage.h>
#include <TirvaneCollage/UI/ItemModelCollage.h>
#include <TirvaneCollage/UI/PreviewProvider.h>

#include <TirvaneUtil/UI/Gallery/PresetGalleryModelT.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The collage gallery: one row per layout of "Collages-utf8-rudid.json". PreviewSizeRole gives the size
// set on the model; the pictures come from the provider, which must outlive the model.
class TIRVANECOLLAGE_EXPORT ModelCollage
    : public PresetGalleryModelT<IItemModelCollage, ItemModelCollage, PreviewProvider>
{
public:
    explicit ModelCollage(const PreviewProvider& provider, QObject* parent = nullptr);
    ~ModelCollage() override;

protected:
    QSize PreviewSizeAt(int row) const override;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>
#include <TirvaneBorder/UI/IItemModelBorder.h>
#include <TirvaneBorder/UI/ItemModelBorder.h>
#include <TirvaneBorder/UI/PreviewProvider.h>

#include <TirvaneUtil/UI/Gallery/PresetGalleryModelT.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// The border gallery: one row per preset of "Borders-utf8-rudid.json". PreviewSizeRole gives the size of
// the row's picture for the size set on the model; the pictures come from the provider, which must
// outlive the model.
class TIRVANEBORDER_EXPORT ModelBorder
    : public PresetGalleryModelT<IItemModelBorder, ItemModelBorder, PreviewProvider>
{
public:
    explicit ModelBorder(const PreviewProvider& provider, QObject* parent = nullptr);
    ~ModelBorder() override;

protected:
    QSize PreviewSizeAt(int row) const override;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

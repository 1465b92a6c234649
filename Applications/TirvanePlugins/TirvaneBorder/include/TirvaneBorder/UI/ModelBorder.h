#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>
#include <TirvaneBorder/UI/IItemModelBorder.h>

#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class PreviewProvider;

// The border gallery: one row per preset of "Borders-utf8-rudid.json". PreviewSizeRole gives the size of
// the row's picture for the size set on the model; the pictures come from the provider, which must
// outlive the model.
class TIRVANEBORDER_EXPORT ModelBorder : public PresetGalleryModel
{
public:
    explicit ModelBorder(const PreviewProvider& provider, QObject* parent = nullptr);
    ~ModelBorder() override;

    IItemModelBorder* GetItem(int row) const;

protected:
    int ItemCount() const override;
    void AppendItem(const SP<const RudidUtil::ISerializer>& element, GalleryControls& common) override;
    std::string PresetIdAt(int row) const override;
    QVariant InfoProviderAt(int row) const override;
    QVariant ControlsProviderAt(int row) const override;
    QSize PreviewSizeAt(int row) const override;
    QPixmap PreviewAt(int row) const override;
    void CopyInfoAt(int row, const QVariant& value) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

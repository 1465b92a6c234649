#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>
#include <TirvaneCollage/UI/IItemModelCollage.h>

#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class PreviewProvider;

// The collage gallery: one row per layout of "Collages-utf8-rudid.json". PreviewSizeRole gives the size
// set on the model; the pictures come from the provider, which must outlive the model.
class TIRVANECOLLAGE_EXPORT ModelCollage : public PresetGalleryModel
{
public:
    explicit ModelCollage(const PreviewProvider& provider, QObject* parent = nullptr);
    ~ModelCollage() override;

    IItemModelCollage* GetItem(int row) const;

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

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

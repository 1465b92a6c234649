#pragma once

#include <TirvaneUtil/UI/Gallery/GalleryPanel.h>
#include <TirvaneUtil/UI/Gallery/GalleryToolWidget.h>

#include <type_traits>
#include <utility>

namespace Zelbor {
namespace Tirvane {

// A gallery tool panel over one side's records: InfoProvider is the side's record interface and
// ControlsProvider its control descriptions' interface, both carried as their Ptr in the gallery model's
// roles.
template <class InfoProvider, class ControlsProvider>
class GalleryToolWidgetT : public GalleryToolWidget
{
public:
    using Info = std::decay_t<decltype(std::declval<const InfoProvider&>().GetInfo())>;

    // The gallery row of the record's preset; invalid when no row has it.
    QModelIndex Match(const Info& info) const { return Gallery().Match(info.name); }

    // The settings page: the current preset's controls built, showing the record (a hidden record goes
    // back to the gallery), captioned again; a control's change.
    void RecreateControls() override
    {
        Gallery().template RecreateControls<ControlsProvider>([this](bool finished) { OnSetInfo(finished); });
    }
    void SetupControls(const Info& info)
    {
        if (!info.IsSaved()) {
            ShowPage(0);
            return;
        }
        FillControls(info);
    }
    void UpdateControls(const Info& info)
    {
        RecreateControls();
        SetupControls(info);
    }
    void UpdateControlsTitle() override { Gallery().template RetitleControls<ControlsProvider>(); }
    virtual void OnSetInfo(bool changeFinished) = 0;

protected:
    using GalleryToolWidget::GalleryToolWidget;

    // Sets the controls to a visible record's settings.
    virtual void FillControls(const Info& info) = 0;

    DovizIded::ShapeInfo PresetAt(const QModelIndex& index) const override
    {
        const typename InfoProvider::Ptr provider =
            GalleryPanel::ProviderAt<InfoProvider>(index, PresetGalleryModel::InfoProviderRole);
        return provider ? DovizIded::ShapeInfo(provider->GetInfo()) : DovizIded::ShapeInfo();
    }
    void ShowRecord(const DovizIded::ShapeInfo& record) override
    {
        SetupControls(dynamic_cast<const Info&>(*record));
    }
};

}  // namespace Tirvane
}  // namespace Zelbor

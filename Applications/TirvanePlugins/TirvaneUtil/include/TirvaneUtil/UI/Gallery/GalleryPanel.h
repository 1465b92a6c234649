#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Gallery/GallerySettingsControls.h>
#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <TirvanePluginsInt/RequestResponse.h>

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

class QBoxLayout;
class QListView;
class QSize;
class QStackedWidget;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// What the preset-gallery panels (collages, borders) share: the gallery list (no focus border, hover
// shown, a fixed scroll step per wheel event), its two pages (0: the gallery, 1: the chosen preset's
// settings) and the settings controls built from the current preset's control descriptions. The list,
// pages and layout belong to the panel's form and outlive this object.
class TIRVANEUTIL_EXPORT GalleryPanel
{
public:
    using ChangeCallback = GallerySettingsControls::ChangeCallback;

    // Controls go into settingsLayout, owned by panel and captioned in context.
    GalleryPanel(QWidget& panel, QListView& list, QStackedWidget& pages, QBoxLayout& settingsLayout,
                 std::string context, int wheelStep);
    // Takes the model out of the list and deletes the controls.
    ~GalleryPanel();
    GalleryPanel(const GalleryPanel&) = delete;
    GalleryPanel& operator=(const GalleryPanel&) = delete;

    // Reads the presets of the configuration file into the model, which the list shows with its pictures
    // at previewSize; a change of selection lays the cells out again (the selected cell may be taller).
    void Show(PresetGalleryModel& model, const std::string& resourceFolder, const std::string& fileName,
              const QSize& previewSize);

    // The row of the named preset, searched from the current row on; invalid when no row has it.
    QModelIndex Match(const std::string& presetId) const;
    bool HasSelection() const;
    // The selected preset's name; empty without a selection.
    QString SelectedPresetId() const;
    // The preferences key of a preset's remembered settings.
    static std::string PresetKey(const std::string& presetId, const std::string& settingsName);

    void ShowPage(int page);
    int Page() const;

    GallerySettingsControls& Controls() { return *m_controls; }

    // Builds the current preset's controls while the settings page shows. ControlsProvider is the side's
    // provider interface, carried as its Ptr in the model's ControlsProviderRole.
    template <class ControlsProvider>
    void RecreateControls(const ChangeCallback& changed)
    {
        if (Page() != 1)
            return;
        const QModelIndex current = CurrentIndex();
        if (const auto provider =
                ProviderAt<ControlsProvider>(current, PresetGalleryModel::ControlsProviderRole))
            m_controls->Build(current.data(PresetGalleryModel::PresetIdRole).toString().toStdString(),
                              provider->GetControls(), changed);
    }
    // Captions the current preset's controls again, as after a language change.
    template <class ControlsProvider>
    void RetitleControls()
    {
        const QModelIndex current = CurrentIndex();
        if (!current.isValid())
            return;
        if (const auto provider =
                ProviderAt<ControlsProvider>(current, PresetGalleryModel::ControlsProviderRole))
            m_controls->Retitle(provider->GetControls());
    }

    // The provider a row carries in role (the side's provider interface, as its Ptr); null when none.
    template <class Provider>
    static typename Provider::Ptr ProviderAt(const QModelIndex& index, int role)
    {
        return index.data(role).template value<typename Provider::Ptr>();
    }

    // Makes the record its preset's row's record; false when no row has the preset. InfoProvider is the
    // side's record interface: the row copies the record through a provider that only lends it.
    template <class InfoProvider, class Info>
    bool Lend(const Info& info)
    {
        const QModelIndex row = Match(info.name);
        if (!row.isValid())
            return false;
        LentInfo<InfoProvider, Info> provider(info);
        SetRowInfo(row, QVariant::fromValue<typename InfoProvider::Ptr>(&provider));
        return true;
    }

    // Asks, as leaving the tool does, whether to apply what the panel shows: Yes applies, No drops it;
    // Cancel, Escape or the close button keep the tool (the response is refused).
    static void AskBeforeLeaving(const QString& title, const QString& question, RequestResponse& response,
                                 const std::function<void()>& apply, const std::function<void()>& drop);

private:
    // Lends one record to the model, which copies it into a row; its writable sides are refused.
    template <class InfoProvider, class Info>
    class LentInfo : public InfoProvider
    {
    public:
        explicit LentInfo(const Info& info) : m_info(info) {}

        const Info& GetInfo() const override { return m_info; }
        Info& GetInfo() override { ThrowNotImplemented(); }
        const Info& GetPreviewInfo() const override { ThrowNotImplemented(); }

    private:
        const Info& m_info;
    };

    [[noreturn]] static void ThrowNotImplemented();
    QModelIndex CurrentIndex() const;
    void SetRowInfo(const QModelIndex& row, const QVariant& provider);

    QListView& m_list;
    QStackedWidget& m_pages;
    std::unique_ptr<GallerySettingsControls> m_controls;
    PresetGalleryModel* m_model = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

// What the filters tests share: a real document of a generated photo seen through a drawer that records
// what the filters send it, serializer nodes from JSON text, and the shipped gallery loaded into a group
// model.

#include "../../TirvaneDrawingTools/tests/RecordingDrawer.h"

#include <TirvaneEffects/ModelEffectPreset/ModelEffectPresetGroup.h>

#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Settings/ImageSource.h>

#include <FormatInfo/Config/PresetConfig.h>
#include <FormatInfo/Serialization/SerializerString.h>

#include <Testing/ApplicationTestEnvironment.h>
#include <Testing/ToolPanelDocument.h>
#include <Testing/WorkspaceControllerFake.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace Testing {

// The drawer calls the filters make, with the settings they carry.
class FiltersDrawer : public Tirvane::Testing::RecordingDrawer
{
public:
    using RecordingDrawer::RecordingDrawer;

    void ApplyEffectsSettings(const DovizIded::EffectsSettings& settings,
                              const std::map<std::string, int>& parameters) override
    {
        applied.push_back(settings);
        RecordingDrawer::ApplyEffectsSettings(settings, parameters);
    }
    using RecordingDrawer::ApplyEffectsSettings;
    void PaintEffect(const DovizIded::EffectsSettings& settings, bool exact) override
    {
        painted.push_back(settings);
        RecordingDrawer::PaintEffect(settings, exact);
    }
    SP<Proc::IDataVideo> RenderPreview(const DovizIded::EffectsSettings& settings,
                                       const Conf::FrameInfo& request, const DovizIded::PreviewPolicy& policy,
                                       int packageIndex) override
    {
        {
            // The gallery renders its thumbnails on threads of their own.
            std::unique_lock<std::mutex> lock(previewMutex);
            previewIndices.push_back(packageIndex);
            previewSizes.emplace_back(request.width, request.height);
            // A held render waits until it is let go: a slow thumbnail.
            previewGate.wait(lock, [this] { return !previewsHeld; });
        }
        return RecordingDrawer::RenderPreview(settings, request, policy, packageIndex);
    }
    void HoldPreviews(bool held)
    {
        std::lock_guard<std::mutex> lock(previewMutex);
        previewsHeld = held;
        previewGate.notify_all();
    }

    std::vector<DovizIded::EffectsSettings> applied;
    std::vector<DovizIded::EffectsSettings> painted;
    std::mutex previewMutex;
    std::condition_variable previewGate;
    bool previewsHeld = false;
    std::vector<int> previewIndices;
    std::vector<QSize> previewSizes;
};

// A document of a generated 96 x 64 photo: the real document behind a recording drawer.
class FiltersDocument : public Zelbor::Testing::WorkspaceControllerFake
{
public:
    FiltersDocument() : m_provider(false, &statistics, false)
    {
        Zelbor::Testing::StartApplicationRuntime();
        QImage picture(96, 64, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 2 + 40, y * 3 + 20, (x + y) + 60));
        }
        real =
            WorkspaceController::Create(m_provider, QPixmap::fromImage(picture), DovizIded::ImageSourcePaste);
        drawer = SP<FiltersDrawer>(new FiltersDrawer(real->GetTirvaneDrawer()));
    }

    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override { return drawer; }
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override { return real->GetUndoEngine(); }
    const Util::ImageUtils& GetImageUtils() const override { return real->GetImageUtils(); }
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override
    {
        return real->GetStatisticsEventHandler();
    }
    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override
    {
        real->RegisterDrawerEventHandler(handler);
    }
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* handler) override
    {
        real->UnregisterDrawerEventHandler(handler);
    }
    DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() override { return real->GetTrackerEngine(); }

    DovizIded::EffectsSettingsPackage CurrentPackage() const
    {
        return real->GetTirvaneDrawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    }
    unsigned Steps() const { return real->GetTirvaneDrawer()->GetStepCount(); }

    Zelbor::Testing::RecordingStatistics statistics;

private:
    WorkspaceControllerProvider m_provider;

public:
    std::shared_ptr<IWorkspaceController> real;
    SP<FiltersDrawer> drawer;
};

inline SP<const RudidUtil::ISerializer> Node(const std::string& json)
{
    return RudidUtil::SerializerString::Create(json);
}

// The shipped gallery with the special groups, as the panel loads it (no stored favourites).
inline std::unique_ptr<ModelEffectPresetGroup> ShippedGallery(
    ModelEffectPresetGroup::EffectCheck check = ModelEffectPresetGroup::EffectCheck())
{
    auto model = std::make_unique<ModelEffectPresetGroup>();
    if (check)
        model->SetEffectCheck(std::move(check));
    EXPECT_TRUE(RudidUtil::Config::PresetConfig("ShippedGalleryTest")
                    .Parse(*model, "TirvaneEffects", "Filters-utf8-rudid.json", true));
    model->AddSpecialGroups();
    return model;
}

// The row of the group of that untranslated name; -1 when absent.
inline int GroupRow(const QAbstractItemModel& groups, const QString& name)
{
    for (int row = 0; row < groups.rowCount(); ++row) {
        if (groups.index(row, 0).data(ModelEffectPresetGroup::GroupNameRole).toString() == name)
            return row;
    }
    return -1;
}

inline QAbstractItemModel* GroupPresets(const QAbstractItemModel& groups, int row)
{
    return qobject_cast<QAbstractItemModel*>(
        groups.index(row, 0).data(ModelEffectPresetGroup::GroupModelRole).value<QObject*>());
}

}  // namespace Testing
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

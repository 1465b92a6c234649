#pragma once

// Presets on a real document: a generated picture opened as a pasted image, a statistics handler that
// records what it is sent, a preset controller of the filters' package, and the temporary frames of the
// document.

#include "PresetsTestSupport.h"

#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerBase.h>
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetControllerFactory.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/ApplicationTestEnvironment.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace Testing {

// The events a document's statistics handler is sent, by name.
class StatisticsRecorder : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.push_back(name);
        last = parameters;
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        TrackEventString(name, parameters);
    }
    void ResetCache() override {}

    std::vector<std::string> events;
    DovizIded::ParamListString last;
};

// A preset of the filters' package that names its statistics events.
class TestPresetController : public EffectPresetControllerBase
{
public:
    TestPresetController()
        : EffectPresetControllerBase(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS)
    {
    }
    TestPresetController(const TestPresetController& other) = default;

    QImage GetImage() override { return GetImagePreviewInternal(QSize(16, 12), static_cast<unsigned>(-1)); }
    bool Apply() { return ApplyInternal(); }

protected:
    std::string GetStatisticEventNameClick() const override { return "click"; }
    std::string GetStatisticEventNameApply() const override { return "apply"; }
    std::string GetStatisticEventNameReset() const override { return "reset"; }
    std::string GetStatisticEventNameFavoriteAdd() const override { return "favourite"; }
    std::string GetStatisticEventNameFavoriteRemove() const override { return "unfavourite"; }
};

using TestFactory = EffectPresetControllerFactory<TestPresetController>;

// A checksum of the pixels of plane 0.
inline std::uint32_t Checksum(const Proc::IDataVideo& frame)
{
    const Proc::ConstPlane plane = frame.GetPlane(0);
    std::uint32_t sum = 2166136261u;  // FNV-1a
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
            sum = (sum ^ row[x]) * 16777619u;
    }
    return sum;
}

// Keeps the checksums of the document's temporary frames.
class TemporaryFrames : public DovizIded::IDrawerEventHandler
{
public:
    void HandleFrameTemporary(const DrawerEventFrameTemporary& event) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_checksums.push_back(Checksum(*event.frame));
    }
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override {}
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_checksums.size();
    }

    // Waits (a minute at most) until count frames came; their checksums.
    std::vector<std::uint32_t> WaitFor(std::size_t count)
    {
        for (int i = 0; i < 600 && Count() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_GE(m_checksums.size(), count);
        return m_checksums;
    }

private:
    std::mutex m_mutex;
    std::vector<std::uint32_t> m_checksums;
};

// A document of a 64 x 48 picture of colour bands.
class PresetDocument
{
public:
    PresetDocument() : m_provider(false, &statistics, false)
    {
        Zelbor::Testing::StartApplicationRuntime();
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
        }
        controller =
            WorkspaceController::Create(m_provider, QPixmap::fromImage(picture), DovizIded::ImageSourcePaste);
    }

    DovizIded::IDovizIdedDrawer& Drawer() { return *controller->GetTirvaneDrawer(); }
    unsigned Steps() { return Drawer().GetStepCount(); }
    std::uint32_t Current() { return Checksum(*Drawer().GetCurrentFrame()); }
    DovizIded::EffectsSettingsPackage CurrentPackage()
    {
        return Drawer().GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    }

    StatisticsRecorder statistics;

private:
    WorkspaceControllerProvider m_provider;

public:
    std::shared_ptr<IWorkspaceController> controller;
};

// A preset record: a sepia of threshold 0.2 and a vibrance of strength 10, with extra record fields.
inline std::string PresetRecord(const std::string& name, const std::string& extra = std::string())
{
    return R"({"name": ")" + name + R"(", )" + extra +
           R"("keyEffectsCollection": [
               {"keyEffectItem": {"name": "EFFECT_SEPIA", "data": {"Threshold": 0.2}}},
               {"keyEffectItem": {"name": "EFFECT_VIBRANCE", "data": {"Strength": 10}}}]})";
}

// A slider intensity over the vibrance's strength, 0…100 onto 0…40.
inline const std::string SLIDER_INTENSITY =
    R"({"type": 2, "sliderSetting": {"name": "EFFECT_VIBRANCE", "data": {"begin": 0, "end": 100,
        "variables": [{"setting": "Strength", "begin": 0, "end": 40}]}}})";

// A tuning slider over the sepia's threshold, 0…10 onto 0…1.
inline SliderSetting SepiaTuning()
{
    SliderSetting slider(false);
    slider.Deserialize(Node(R"({"name": "EFFECT_SEPIA", "title": "Tone", "begin": 0, "end": 10,
                              "variables": [{"setting": "Threshold", "begin": 0, "end": 1}]})"));
    return slider;
}

// A controller read from a record, with the tuning slider and an intensity.
inline SP<TestPresetController> ReadController(const std::string& record, const std::string& intensity)
{
    SP<TestPresetController> preset(new TestPresetController());
    preset->Deserialize(Node(record));
    preset->SetGroupInfo("Main presets", false);
    preset->InitDefaultSettings({SepiaTuning()});
    preset->InitIntensity(intensity.empty() ? nullptr : Node(intensity));
    return preset;
}

}  // namespace Testing
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

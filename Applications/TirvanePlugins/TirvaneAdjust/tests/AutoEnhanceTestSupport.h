#pragma once

// The HDR-lighting strip's tests: records of its package, and a panel drawer that keeps the sets painted,
// counts cancels and turns the last painted set into the current step at a stop, and one whose paints wait
// for the test.

#include "AdjustPanelTestSupport.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/ColorBalanceSettings.h>
#include <EditCore/Effects/DeepEnhancerSettings.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>

#include <PictureParams/SettingsEffectDeepEnhancer.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

// An edition of the program for the life of the object (the resource folders follow it), with the
// settings lines given; the previous edition comes back at the end.
class EditionScope
{
public:
    explicit EditionScope(const QByteArray& lines = QByteArray())
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nGetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=7.0.0\n" +
                   lines);
        file.close();
        m_previous = Application().GetCustomizationManager();
        Application().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }
    ~EditionScope() { Application().SetCustomizationManager(m_previous, false); }
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;

    static App::Application& Application()
    {
        return *dynamic_cast<App::Application*>(QCoreApplication::instance());
    }

private:
    QTemporaryDir m_folder;
    std::shared_ptr<App::ICustomizationManager> m_previous;
};

// A settings record of the deep-enhance package: the enhancer inside a blender of the level.
inline DovizIded::SettingsCore EnhancedFrame(
    int level, int marker = 4, bool withEnhancer = true,
    const std::string& package = DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE)
{
    DovizIded::SettingsEffectMaskBlender blender;
    blender.Level = level;
    if (withEnhancer)
        blender.SetEffectImpl(DovizIded::IEffectSettings::Ptr(new DovizIded::DeepEnhancerSettings(
                                  Proc::SettingsEffectDeepEnhancer("models"))),
                              true);
    else
        blender.SetEffectImpl(DovizIded::IEffectSettings::Ptr(new DovizIded::ColorBalanceSettings()), true);
    DovizIded::EffectsSettings effects(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::EffectsPackageWithBrushSettings(blender)));
    effects.GetPackage().SetName(package);
    effects.GetPackage().SetStepIndex(marker);
    DovizIded::SettingsCore core;
    core.SetEffectsSettings(effects);
    return core;
}

// The panel drawer that also keeps the whole sets painted, counts cancels, answers the package query and
// makes the last painted set the current step at a stop (unless the render is to fail).
class EnhanceDrawer : public PanelDrawer
{
public:
    void PaintEffect(const DovizIded::EffectsSettings& settings, bool exact) override
    {
        PanelDrawer::PaintEffect(settings, exact);
        painted.push_back(settings.Clone());
    }
    void PaintStop(int x, int y, bool onlyPrepare) override
    {
        PanelDrawer::PaintStop(x, y, onlyPrepare);
        if (failRender || painted.empty())
            return;
        DovizIded::EffectsSettings step = *painted.back()->Clone();
        step.GetPackage().SetStepIndex(nextMarker);
        current.SetEffectsSettings(step);
        ++position;
    }
    void Cancel(bool notify) override { calls.push_back(notify ? "Cancel(true)" : "Cancel(false)"); }
    int FindEffectsPackage(const std::string& name) const override
    {
        return name == DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE ? basicFrame
                                                                                                 : -1;
    }
    int GetCurrentPosition() const override { return position; }

    int Count(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // Runs opened and runs ended (stopped or cancelled).
    int Opened() const { return Count("PaintStart"); }
    int Ended() const { return Count("PaintStop") + Count("Cancel"); }

    std::vector<SP<DovizIded::EffectsSettings>> painted;
    bool failRender = false;
    int nextMarker = 9;
    int position = 0;
    int basicFrame = -1;
};

// An enhancement drawer whose paints wait until the test lets them go, as a render of a large photo keeps
// its thread: the calls are read once the work has ended.
class HeldEnhanceDrawer : public EnhanceDrawer
{
public:
    void PaintEffect(const DovizIded::EffectsSettings& settings, bool exact) override
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_holding = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
            m_holding = false;
        }
        EnhanceDrawer::PaintEffect(settings, exact);
    }

    // Whether a paint waits.
    bool Holding()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    // Lets the waiting paint and every later one go.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

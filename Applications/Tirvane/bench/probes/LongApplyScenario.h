#pragma once

// A long apply on the whole photo, its button clicked and the File menu opened while it renders (and
// closed again), until the busy cursor has gone and the view shows the new frame. The applies:
// - denoise-preset: the denoise tool opened, its preset "Illuminated Room" clicked;
// - start-erasing: the object removal tool opened, a stroke of its brush over the middle of the photo,
//   Start Erasing clicked once it is enabled;
// - auto-segmentation: the background removal tool opened, AutoSegmentation clicked once it is enabled
//   (the probe installs a stand-in segmentation model; the button stays off while the offline media
//   address keeps its download check pending, so the probe calls the panel's slot the button's click
//   calls); it ends when the busy cursor has gone, the selection being the only change;
// - denoise-intensity: the preset "Illuminated Room" applied as for denoise-preset, its intensity slider
//   dragged to a third of its value once that apply has ended, and released (the release is the click);
// - restore: the restoration tool opened (the probe installs stand-in restoration models), Restore clicked
//   once it is enabled, the size question answered "No" (the whole photo is restored).
//
// Figures: apply_ms (the click to the new frame on screen), longest_stall_ms (the interface thread's
// longest time without a turn of its event loop from the click to that frame), busy_at_click (1 when the
// busy cursor showed as the click returned), menu_shown_ms (the menu asked to open to its first paint,
// during the render), render_left_ms (how much of the render was still to come when the menu showed).
// Then the baseline of the same run: the apply undone and the same work run directly on the interface
// thread, as it ran before it was moved: direct_apply_ms (the call) and direct_stall_ms (the interface
// thread's longest time without a turn meanwhile, the call and the handling of its frame). For the
// intensity that is the painter's run of the released value, up to the document's answer after its end.

#include "WindowScenario.h"

#include <EditCore/Effects/SegmentationSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>

#include <PathHelper/ResourcePaths.h>

#include <QTimer>

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>

namespace Zelbor {
namespace Bench {

class LongApplyScenario : public QObject
{
public:
    enum class Apply
    {
        DenoisePreset,
        StartErasing,
        AutoSegmentation,
        DenoiseIntensity,
        Restore
    };
    static constexpr const char* PRESET = "Illuminated Room";
    // When the menu is opened, after the click, and how long it stays open.
    static constexpr int MENU_AFTER_MS = 500;
    static constexpr int MENU_OPEN_MS = 300;
    // The longest an apply on the whole photo may take here.
    static constexpr int RENDER_PATIENCE_MS = 240000;

    LongApplyScenario(Apply apply, const WindowParts& parts, ScenarioSteps& steps, const ViewPictures& view,
                      EventLoopWatchdog& watchdog, QObject* parent)
        : QObject(parent), m_apply(apply), m_parts(parts), m_steps(steps), m_view(view), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        const char* tool = m_apply == Apply::DenoisePreset || m_apply == Apply::DenoiseIntensity ? "denoise"
                           : m_apply == Apply::AutoSegmentation ? "backgroundErase"
                           : m_apply == Apply::Restore          ? "autoRestorer"
                                                                : "objectErase";
        m_steps.When(
            "the tool's button", [this, tool] { return m_parts.ToolButton(tool) != nullptr; },
            [this, tool] {
                m_parts.ToolButton(tool)->click();
                if (m_apply == Apply::DenoiseIntensity) {
                    m_steps.When(
                        "the preset's button", [this] { return Trigger() != nullptr; },
                        [this] {
                            Trigger()->click();
                            m_steps.When(
                                "the preset applied, its intensity slider shown",
                                [this] { return !BusyCursor() && Intensity() != nullptr; },
                                [this] { Click(); }, RENDER_PATIENCE_MS);
                        });
                    return;
                }
                if (m_apply == Apply::Restore) {
                    m_steps.When(
                        "Restore enabled", [this] { return Trigger() != nullptr && Trigger()->isEnabled(); },
                        [this] { Click(); });
                    return;
                }
                if (m_apply == Apply::DenoisePreset) {
                    m_steps.When(
                        "the preset's button", [this] { return Trigger() != nullptr; }, [this] { Click(); });
                    return;
                }
                if (m_apply == Apply::AutoSegmentation) {
                    m_steps.When(
                        "the AutoSegmentation button", [this] { return Trigger() != nullptr; },
                        [this] { Click(); });
                    return;
                }
                m_steps.When(
                    "the object removal brush",
                    [this] {
                        QWidget* panel = m_parts.Panel("EraseObjectToolsWidget");
                        auto* brush = panel
                                          ? panel->findChild<QAbstractButton*>(QStringLiteral("brushButton"))
                                          : nullptr;
                        return brush && brush->isChecked();
                    },
                    [this] {
                        DragOverPhoto(*m_parts.View(), {0.45, 0.5}, {0.55, 0.5});
                        m_steps.When(
                            "Start Erasing enabled",
                            [this] { return Trigger() != nullptr && Trigger()->isEnabled(); },
                            [this] { Click(); }, RENDER_PATIENCE_MS);
                    });
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_menu && m_menuShown == Clock::time_point())
            m_menuShown = Clock::now();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool BusyCursor()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

    // The button whose click starts the apply.
    QAbstractButton* Trigger() const
    {
        if (m_apply == Apply::AutoSegmentation) {
            QWidget* panel = m_parts.Panel("EraseBackgroundToolsWidget");
            return panel ? panel->findChild<QAbstractButton*>(QStringLiteral("autoSegmentationButton"))
                         : nullptr;
        }
        if (m_apply == Apply::StartErasing) {
            QWidget* panel = m_parts.Panel("EraseObjectToolsWidget");
            return panel ? panel->findChild<QAbstractButton*>(QStringLiteral("startButton")) : nullptr;
        }
        if (m_apply == Apply::Restore) {
            QWidget* panel = m_parts.Panel("AutoRestorerWidget");
            auto* button =
                panel ? panel->findChild<QAbstractButton*>(QStringLiteral("restoreButton")) : nullptr;
            return button && button->isVisible() ? button : nullptr;
        }
        QWidget* panel = m_parts.Panel("DenoiseToolsWidget");
        if (!panel)
            return nullptr;
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
            if (label->text() == QLatin1String(PRESET) && label->isVisible())
                return qobject_cast<QAbstractButton*>(label->parentWidget());
        }
        return nullptr;
    }

    // The intensity slider of the applied preset, once shown.
    QSlider* Intensity() const
    {
        QAbstractButton* preset = Trigger();
        auto* slider = preset ? preset->findChild<QSlider*>(QStringLiteral("intensitySlider")) : nullptr;
        return slider && slider->isVisible() && preset->isChecked() ? slider : nullptr;
    }

    void Click()
    {
        const int before = m_view.pictures;
        if (m_apply == Apply::DenoiseIntensity) {
            // The drag, its previews rendered at the size the view shows; the release renders the photo.
            QSlider* slider = Intensity();
            const int from = slider->value();
            const int to = slider->minimum() + (from - slider->minimum()) / 3;
            for (int step = 1; step <= 4; ++step)
                slider->setValue(from + (to - from) * step / 4);
            m_watchdog.Start();
            m_clicked = Clock::now();
            emit slider->sliderReleased();
        } else {
            m_watchdog.Start();
            m_clicked = Clock::now();
            if (m_apply == Apply::AutoSegmentation)
                QMetaObject::invokeMethod(m_parts.Panel("EraseBackgroundToolsWidget"),
                                          "OnAutoSegmentationClicked");
            else
                Trigger()->click();
        }
        m_busyAtClick = BusyCursor();
        m_steps.After(MENU_AFTER_MS, [this] { OpenMenu(); });
        m_steps.When(
            "the new frame on screen",
            [this, before] {
                if (m_apply == Apply::AutoSegmentation) {
                    if (BusyCursor() || !m_menuClosed)
                        return false;
                    m_ended = Clock::now();
                    return true;
                }
                if (BusyCursor() || m_view.pictures <= before || m_view.lastPicture <= m_clicked ||
                    !m_view.lastWasFullFrame || !m_menuClosed)
                    return false;
                m_ended = m_view.lastPicture;
                return true;
            },
            [this] {
                const double stall = m_watchdog.LongestMs();
                m_watchdog.Stop();
                PrintFigure("apply_ms", MsBetween(m_clicked, m_ended));
                PrintFigure("longest_stall_ms", stall);
                PrintFigure("busy_at_click", m_busyAtClick ? 1 : 0);
                PrintFigure("menu_shown_ms",
                            m_menuShown == Clock::time_point() ? -1 : MsBetween(m_menuAsked, m_menuShown));
                PrintFigure("render_left_ms",
                            m_menuShown == Clock::time_point() ? -1 : MsBetween(m_menuShown, m_ended));
                RunDirectly();
            },
            RENDER_PATIENCE_MS);
    }

    // The baseline: the apply undone and its work run again directly on the interface thread.
    void RunDirectly()
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> document =
            m_parts.Window()->GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        if (!drawer) {
            GiveUp("no document for the direct run");
            return;
        }
        DovizIded::EffectsSettings settings;
        if (m_apply == Apply::AutoSegmentation) {
            // As the panel asks for it: the neural segmentation of the downloaded libraries' model.
            Proc::SettingsEffectSegmentation segmentation;
            segmentation.Mode = 0;
            segmentation.Value1 = 255;
            segmentation.Value2 = 0;
            segmentation.Value3 = 255;
            segmentation.MorphologySize = 0;
            segmentation.Flag1 = false;
            segmentation.Flag2 = true;
            segmentation.Parameter = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
            settings.GetPackage().SetName(
                DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
            settings.GetEffects().push_back(
                SP<DovizIded::SegmentationSettings>(new DovizIded::SegmentationSettings(segmentation)));
        } else {
            settings = drawer->GetSettingsCore(-1).GetEffectsSettings();
        }
        document->GetUndoEngine()->Undo();
        m_watchdog.Start();
        const Clock::time_point start = Clock::now();
        if (m_apply == Apply::DenoiseIntensity) {
            // The painter's run of the released value, as the release ran it on the interface thread: the
            // document answers the next call once the step is rendered.
            constexpr int NO_POINT = DovizIded::IDovizIdedDrawerPainter::MAX_POS;
            const DovizIded::EffectsSettingsPackage& released = settings.GetPackage();
            SP<DovizIded::SettingsPainterEffectsPackage> painter =
                DovizIded::SettingsPainterEffectsPackageBlendSource::Create();
            painter->SetPackageName(released.GetName());
            painter->SetPresetId(released.GetPresetId());
            painter->SetRunFlag(true);
            DovizIded::EffectsSettings change;
            change.GetPackage().SetBlendValue(released.GetBlendValue());
            drawer->SetSettingsPainter(painter, nullptr);
            drawer->PaintStart(NO_POINT, NO_POINT);
            drawer->PaintEffect(change, false);
            drawer->PaintStop(NO_POINT, NO_POINT, false);
            drawer->GetCurrentPosition();
        } else {
            drawer->ApplyEffectsSettings(settings, {});
        }
        PrintFigure("direct_apply_ms", MsBetween(start, Clock::now()));
        // The frame events of the step are handled before the turn that ends the watch.
        QTimer::singleShot(0, this, [this] {
            PrintFigure("direct_stall_ms", m_watchdog.LongestMs());
            m_watchdog.Stop();
            Finish();
        });
    }

    void OpenMenu()
    {
        QMenuBar* bar = m_parts.Window()->menuBar();
        m_menu = bar && !bar->actions().isEmpty() ? bar->actions().first()->menu() : nullptr;
        if (!m_menu) {
            m_menuClosed = true;
            return;
        }
        m_menu->installEventFilter(this);
        m_menuAsked = Clock::now();
        m_menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        m_steps.After(MENU_OPEN_MS, [this] {
            m_menu->hide();
            m_menuClosed = true;
        });
    }

    Apply m_apply;
    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    const ViewPictures& m_view;
    EventLoopWatchdog& m_watchdog;
    Clock::time_point m_clicked;
    // When the apply's end showed.
    Clock::time_point m_ended;
    bool m_busyAtClick = false;
    QMenu* m_menu = nullptr;
    Clock::time_point m_menuAsked;
    Clock::time_point m_menuShown;
    bool m_menuClosed = false;
};

}  // namespace Bench
}  // namespace Zelbor

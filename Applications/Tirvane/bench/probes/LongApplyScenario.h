#pragma once

// A long apply on the whole photo, its button clicked and the File menu opened while it renders (and
// closed again), until the busy cursor has gone and the view shows the new frame. The applies:
// - denoise-preset: the denoise tool opened, its preset "Illuminated Room" clicked;
// - start-erasing: the object removal tool opened, a stroke of its brush over the middle of the photo,
//   Start Erasing clicked once it is enabled;
// - auto-segmentation: the background removal tool opened, AutoSegmentation clicked once it is enabled
//   (the probe installs a stand-in segmentation model; the button stays off while the offline media
//   address keeps its download check pending, so the probe calls the panel's slot the button's click
//   calls); it ends when the busy cursor has gone, the selection being the only change. While it runs,
//   once the menu has closed, the panel is used as a user would: AutoSegmentation asked again, the Brush
//   Size slider dragged and the background brush clicked;
// - hdr-lighting: the adjust tool opened, HDR Lighting clicked once its models are found (the probe
//   installs stand-ins of them);
// - adjust-automatically: the adjust tool opened, Adjust Automatically clicked once its models are found
//   (stand-ins too);
// - effects-apply: the filters tool opened, the "Monet" tile clicked (its filter applied to the photo);
// - border-apply: the border tool opened, the "BorderSimple" preset clicked in its gallery, then its apply
//   area, which draws the border into the photo;
// - collage-apply: the collage tool opened, the "TwoCells1" layout clicked (the photo goes to its first
//   cell), then the collage applied as Yes to the question on leaving the tool applies it;
// - denoise-intensity: the preset "Illuminated Room" applied as for denoise-preset, its intensity slider
//   dragged to a third of its value once that apply has ended, and released (the release is the click);
// - denoise-drag: the preset "Illuminated Room" applied as for denoise-preset, then its intensity slider
//   dragged through ten values, one every DRAG_STEP_MS (each previewed at the size the view shows), and
//   released on the last; it ends with the last value's frame on screen, and also reports drag_ms (the
//   drag's first step to that frame) and drag_to_last_ratio (drag_ms over the direct run of the last value,
//   the same run's render of it);
// - denoise-rerelease: as denoise-drag, with the slider also released half way and pressed again, as a hand
//   that lets go and takes the slider up again would: the half-way value renders the photo, and the last
//   release comes while it renders and stops it;
// - restore: the restoration tool opened (the probe installs stand-in restoration models), Restore clicked
//   once it is enabled, the size question answered "No" (the whole photo is restored).
//
// Figures: apply_ms (the click to the new frame on screen), longest_stall_ms (the interface thread's
// longest time without a turn of its event loop from the click to that frame), busy_at_click (1 when the
// busy cursor showed as the click returned), menu_shown_ms (the menu asked to open to its first paint,
// during the render), render_left_ms (how much of the render was still to come when the menu showed).
// For AutoSegmentation also: sign_shown_ms (the click to the busy cursor and the panel's progress both
// showing), second_click_refused (1 when the button showed itself off when asked again during the work
// and no second search ran), controls_ms (the longest the Brush Size drag's steps and the brush's click
// took), brush_applied (1 when the dragged size was the document's brush at once), found_object (1 when
// the search selected an object).
// Then the baseline of the same run: the apply undone and the same work run directly on the interface
// thread, as it ran before it was moved: direct_apply_ms (the call) and direct_stall_ms (the interface
// thread's longest time without a turn meanwhile, the call and the handling of its frame). For the border
// and the collage the direct run comes first, once the preset shows: the drawing tool's own apply, asked
// over the bus as the panel asked for it before, then undone, before the measured apply.
// For the intensity the direct run is the painter's run of the released value, up to the document's
// answer after its end.

#include "WindowScenario.h"

#include <TirvaneUtil/Utils/AutoSegmentation.h>

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <PictureParams/SettingsEffectDeepAdjuster.h>

#include <PathHelper/ResourcePaths.h>

#include <QTimer>

#include <QAbstractItemView>
#include <QAction>
#include <QCursor>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>

#include <QSlider>
#include <typeinfo>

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
        HdrLighting,
        AdjustAutomatically,
        EffectsApply,
        BorderApply,
        CollageApply,
        DenoiseIntensity,
        DenoiseDrag,
        DenoiseRerelease,
        Restore
    };
    static constexpr const char* PRESET = "Illuminated Room";
    static constexpr const char* FILTER = "Monet";
    static constexpr const char* BORDER = "BorderSimple";
    static constexpr const char* LAYOUT = "TwoCells1";

    // The apply of a scenario's name; false for another scenario.
    static bool Named(const std::string& scenario, Apply& apply)
    {
        const std::pair<const char*, Apply> names[] = {{"denoise-preset", Apply::DenoisePreset},
                                                       {"start-erasing", Apply::StartErasing},
                                                       {"auto-segmentation", Apply::AutoSegmentation},
                                                       {"hdr-lighting", Apply::HdrLighting},
                                                       {"adjust-automatically", Apply::AdjustAutomatically},
                                                       {"effects-apply", Apply::EffectsApply},
                                                       {"border-apply", Apply::BorderApply},
                                                       {"collage-apply", Apply::CollageApply},
                                                       {"denoise-intensity", Apply::DenoiseIntensity},
                                                       {"denoise-drag", Apply::DenoiseDrag},
                                                       {"denoise-rerelease", Apply::DenoiseRerelease},
                                                       {"restore", Apply::Restore}};
        for (const auto& [name, named] : names) {
            if (scenario == name) {
                apply = named;
                return true;
            }
        }
        return false;
    }
    // When the menu is opened, after the click, and how long it stays open.
    static constexpr int MENU_AFTER_MS = 500;
    static constexpr int MENU_OPEN_MS = 300;
    // The intensity values the drag goes through, and the time between them.
    static constexpr int DRAG_VALUES = 10;
    static constexpr int DRAG_STEP_MS = 150;
    // The longest an apply on the whole photo may take here.
    static constexpr int RENDER_PATIENCE_MS = 240000;

    LongApplyScenario(Apply apply, const WindowParts& parts, ScenarioSteps& steps, const ViewPictures& view,
                      EventLoopWatchdog& watchdog, QObject* parent)
        : QObject(parent), m_apply(apply), m_parts(parts), m_steps(steps), m_view(view), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        const char* tool = m_apply == Apply::DenoisePreset || Intensities() ? "denoise"
                           : m_apply == Apply::AutoSegmentation             ? "backgroundErase"
                           : Adjusts()                                      ? "adjust"
                           : m_apply == Apply::EffectsApply                 ? "effects"
                           : m_apply == Apply::BorderApply                  ? "border"
                           : m_apply == Apply::CollageApply                 ? "collage"
                           : m_apply == Apply::Restore                      ? "autoRestorer"
                                                                            : "objectErase";
        m_steps.When(
            "the tool's button", [this, tool] { return m_parts.ToolButton(tool) != nullptr; },
            [this, tool] {
                m_parts.ToolButton(tool)->click();
                if (Intensities()) {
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
                if (m_apply == Apply::DenoisePreset || m_apply == Apply::EffectsApply) {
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
                if (Adjusts()) {
                    // Usable once the check of its installed models has found them.
                    m_steps.When(
                        "the model button usable",
                        [this] {
                            QAbstractButton* button = Trigger();
                            return button && button->isEnabled() &&
                                   button->property("styleTag").toString() == QLatin1String("normal");
                        },
                        [this] { Click(); }, RENDER_PATIENCE_MS);
                    return;
                }
                if (m_apply == Apply::BorderApply || m_apply == Apply::CollageApply) {
                    ChooseShape();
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
        m_menu.Watch(watched, event);
        return QObject::eventFilter(watched, event);
    }

private:
    static bool BusyCursor()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

    bool Adjusts() const { return m_apply == Apply::HdrLighting || m_apply == Apply::AdjustAutomatically; }
    bool Intensities() const { return m_apply == Apply::DenoiseIntensity || Drags(); }
    bool Drags() const { return m_apply == Apply::DenoiseDrag || m_apply == Apply::DenoiseRerelease; }

    // The button whose click starts the apply.
    QAbstractButton* Trigger() const
    {
        if (Adjusts()) {
            QWidget* panel = m_parts.Panel("AdjustToolsWidget");
            return panel ? panel->findChild<QAbstractButton*>(m_apply == Apply::HdrLighting
                                                                  ? QStringLiteral("deepEnhanceButton")
                                                                  : QStringLiteral("AutoAdjustButton"))
                         : nullptr;
        }
        if (m_apply == Apply::EffectsApply)
            return FilterTile();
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
        return m_parts.DenoisePreset(PRESET);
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
        if (Drags()) {
            m_watchdog.Start();
            m_clicked = Clock::now();
            DragStep(Intensity(), 1);
        } else if (m_apply == Apply::DenoiseIntensity) {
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
            else if (m_apply == Apply::BorderApply)
                QMetaObject::invokeMethod(BorderApplyArea(), "applyClicked", Qt::DirectConnection);
            else if (m_apply == Apply::CollageApply)
                QMetaObject::invokeMethod(m_parts.Panel("CollageToolWidget"), "OnApply",
                                          Qt::DirectConnection);
            else
                Trigger()->click();
            // The HDR-lighting strip takes its button's click on the next turn of the loop.
            if (m_apply == Apply::HdrLighting)
                QCoreApplication::sendPostedEvents(m_parts.Panel("HDRLightingWidget"), QEvent::MetaCall);
        }
        m_busyAtClick = BusyCursor();
        if (m_apply == Apply::AutoSegmentation) {
            m_steps.When(
                "the busy sign", [this] { return BusyCursor() && SegmentationProgressShown(); },
                [this, shown = Clock::now()] {
                    // The time the condition held first: at the click's return when it held then.
                    PrintFigure(
                        "sign_shown_ms",
                        MsBetween(m_clicked,
                                  m_busyAtClick && SegmentationProgressShown() ? shown : Clock::now()));
                },
                RENDER_PATIENCE_MS);
            m_steps.After(MENU_AFTER_MS + MENU_OPEN_MS + 200, [this] { UseThePanelMeanwhile(); });
        }
        m_steps.After(MENU_AFTER_MS, [this] { OpenMenu(); });
        m_steps.When(
            "the new frame on screen",
            [this, before] {
                if (m_apply == Apply::AutoSegmentation) {
                    if (BusyCursor() || !m_menu.closed)
                        return false;
                    m_ended = Clock::now();
                    return true;
                }
                // The drag's end shows once its last value has been released.
                const Clock::time_point asked = Drags() ? m_lastStep : m_clicked;
                if (Drags() && m_lastStep == Clock::time_point())
                    return false;
                if (BusyCursor() || m_view.pictures <= before || m_view.lastPicture <= asked ||
                    !m_view.lastWasFullFrame || !m_menu.closed)
                    return false;
                m_ended = m_view.lastPicture;
                return true;
            },
            [this] {
                const double stall = m_watchdog.LongestMs();
                m_watchdog.Stop();
                if (m_apply == Apply::AutoSegmentation) {
                    // -1: the work ended before the panel was used.
                    PrintFigure("second_click_refused",
                                m_usedMeanwhile ? (m_secondClickRefused ? 1 : 0) : -1);
                    PrintFigure("controls_ms", m_usedMeanwhile ? m_controlsMs : -1);
                    PrintFigure("brush_applied", m_usedMeanwhile ? (m_brushApplied ? 1 : 0) : -1);
                    const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
                    PrintFigure(
                        "found_object",
                        drawer && drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND})
                            ? 1
                            : 0);
                }
                PrintFigure("apply_ms", MsBetween(m_clicked, m_ended));
                PrintFigure("longest_stall_ms", stall);
                PrintFigure("busy_at_click", m_busyAtClick ? 1 : 0);
                PrintFigure("menu_shown_ms",
                            m_menu.shown == Clock::time_point() ? -1 : MsBetween(m_menu.asked, m_menu.shown));
                PrintFigure("render_left_ms",
                            m_menu.shown == Clock::time_point() ? -1 : MsBetween(m_menu.shown, m_ended));
                if (m_apply == Apply::BorderApply || m_apply == Apply::CollageApply)
                    Finish();
                if (Drags())
                    PrintFigure("drag_ms", MsBetween(m_clicked, m_ended));
                RunDirectly();
            },
            RENDER_PATIENCE_MS);
    }

    QWidget* SegmentationPanel() const { return m_parts.Panel("EraseBackgroundToolsWidget"); }

    // Whether the panel shows that the automatic segmentation runs.
    bool SegmentationProgressShown() const
    {
        QWidget* panel = SegmentationPanel();
        QWidget* progress =
            panel ? panel->findChild<QWidget*>(QStringLiteral("autoSegmentationProgress")) : nullptr;
        return progress && progress->isVisible();
    }

    // During the automatic segmentation: AutoSegmentation asked again, the Brush Size slider dragged by
    // a fifth of its range and the background brush clicked.
    void UseThePanelMeanwhile()
    {
        QWidget* panel = SegmentationPanel();
        QAbstractButton* button = Trigger();
        if (!panel || !button)
            GiveUp("the background removal panel went away");
        const bool running = BusyCursor();
        const bool off = !button->isEnabled();
        QMetaObject::invokeMethod(panel, "OnAutoSegmentationClicked");
        button->click();
        m_secondClickRefused = running && off && BusyCursor();
        QWidget* size = panel->findChild<QWidget*>(QStringLiteral("brushWidget"));
        auto* slider = size ? size->findChild<QSlider*>() : nullptr;
        if (!slider || !slider->isVisible())
            GiveUp("no Brush Size slider");
        const int to =
            std::min(slider->maximum(), slider->value() + (slider->maximum() - slider->minimum()) / 5);
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
        if (!drawer)
            GiveUp("no document");
        // Read before the work began would be fairer; read now, it waits as a user's brush would.
        m_dragStarted = Clock::now();
        const int sizeBefore = BrushSizeOf(*drawer);
        m_controlsMs = MsBetween(m_dragStarted, Clock::now());
        auto* drag = new SliderDrag(*slider, to, 5, 20, nullptr, this);
        drag->OnDone([this, panel, drawer, sizeBefore] {
            const Clock::time_point released = Clock::now();
            m_brushApplied = BrushSizeOf(*drawer) != sizeBefore;
            m_controlsMs = std::max(m_controlsMs, MsBetween(released, Clock::now()));
            if (auto* brush = panel->findChild<QAbstractButton*>(QStringLiteral("brushBackgroundButton"))) {
                const Clock::time_point start = Clock::now();
                brush->click();
                m_controlsMs = std::max(m_controlsMs, MsBetween(start, Clock::now()));
            }
            m_usedMeanwhile = BusyCursor();
        });
        drag->Start();
    }

    // The size of the document's brush.
    static int BrushSizeOf(DovizIded::IDovizIdedDrawer& drawer)
    {
        const SP<const DovizIded::SettingsBrush> brush = drawer.GetBrush();
        return brush ? static_cast<int>(brush->GetSize()) : -1;
    }

    // The open document with its drawer, for a direct run; without one the probe gives up.
    std::shared_ptr<Tirvane::IWorkspaceController> DirectRunDocument() const
    {
        std::shared_ptr<Tirvane::IWorkspaceController> document =
            m_parts.Window()->GetWorkspaceController(false);
        if (!document || !document->GetTirvaneDrawer())
            GiveUp("no document for the direct run");
        return document;
    }

    // The baseline: the apply undone and its work run again directly on the interface thread.
    void RunDirectly()
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> document = DirectRunDocument();
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        if (Adjusts()) {
            RunAdjustDirectly(*document, drawer);
            return;
        }
        DovizIded::EffectsSettings settings;
        if (m_apply == Apply::AutoSegmentation) {
            // As the panel asks for it.
            settings = Tirvane::AutoSegmentation::Package();
        } else {
            settings = drawer->GetSettingsCore(-1).GetEffectsSettings();
        }
        document->GetUndoEngine()->Undo();
        m_watchdog.Start();
        const Clock::time_point start = Clock::now();
        if (Intensities()) {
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
        const double direct = MsBetween(start, Clock::now());
        PrintFigure("direct_apply_ms", direct);
        if (Drags() && direct > 0)
            PrintFigure("drag_to_last_ratio", MsBetween(m_clicked, m_ended) / direct);
        // The frame events of the step are handled before the turn that ends the watch.
        QTimer::singleShot(0, this, [this] {
            PrintFigure("direct_stall_ms", m_watchdog.LongestMs());
            m_watchdog.Stop();
            Finish();
        });
    }

    // The adjust tool's applies as they ran on the interface thread: the step's package painted again as one
    // run of the painter, after the neural adjuster's estimate for the automatic adjustment, and the step
    // read after it.
    void RunAdjustDirectly(Tirvane::IWorkspaceController& document,
                           const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        using Painter = DovizIded::IDovizIdedDrawerPainter;
        const DovizIded::EffectsSettings settings = drawer->GetSettingsCore(-1).GetEffectsSettings();
        document.GetUndoEngine()->Undo();
        m_watchdog.Start();
        const Clock::time_point start = Clock::now();
        if (m_apply == Apply::AdjustAutomatically) {
            const SP<Proc::IOneInputEffectVideo> adjuster =
                Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
                    Proc::SettingsEffectDeepAdjuster::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
            adjuster->SetSettings(Proc::SettingsEffectDeepAdjuster(
                RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries)));
            SP<Proc::IDataVideo> frame = drawer->GetCurrentFrame();
            if (!(adjuster->GetCapabilities(frame->GetPixelFormat()) &
                  Proc::IOneInputEffectVideo::CAPABILITY_KEEPS_INPUT))
                frame = frame->Clone(Proc::IDataVideo::CopyData);
            adjuster->Process(frame);
        }
        drawer->PaintStart(Painter::MAX_POS, Painter::MAX_POS);
        drawer->PaintEffect(settings, false);
        drawer->PaintStop(Painter::MAX_POS, Painter::MAX_POS, false);
        // The full-size render ends after the stop, on the document's own thread: the step read after it,
        // as the panel read it, waits for the render.
        drawer->GetStepCount();
        PrintFigure("direct_apply_ms", MsBetween(start, Clock::now()));
        QTimer::singleShot(0, this, [this] {
            PrintFigure("direct_stall_ms", m_watchdog.LongestMs());
            m_watchdog.Stop();
            Finish();
        });
    }

    // The filter's tile's button that applies it, once it shows; until then each call scrolls the gallery
    // down by half a page, as the user scrolls to it.
    QAbstractButton* FilterTile() const
    {
        QWidget* panel = m_parts.Panel("EffectsToolsWidget");
        if (!panel)
            return nullptr;
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("presetNameLbel"))) {
            if (label->text() != QLatin1String(FILTER) || !label->isVisible())
                continue;
            for (QWidget* tile = label->parentWidget(); tile; tile = tile->parentWidget()) {
                if (tile->objectName() == QLatin1String("EffectPresetWidget")) {
                    auto* button = tile->findChild<QAbstractButton*>(QStringLiteral("activateButton"));
                    return button && button->isVisible() ? button : nullptr;
                }
            }
        }
        for (QAbstractItemView* gallery : panel->findChildren<QAbstractItemView*>()) {
            if (!gallery->isVisible() ||
                gallery->findChildren<QLabel*>(QStringLiteral("presetNameLbel")).isEmpty())
                continue;
            QScrollBar* bar = gallery->verticalScrollBar();
            bar->setValue(bar->value() >= bar->maximum() ? bar->minimum()
                                                         : bar->value() + bar->pageStep() / 2);
        }
        return nullptr;
    }

    // The panel of the shape tool.
    QWidget* ShapePanel() const
    {
        return m_parts.Panel(m_apply == Apply::BorderApply ? "BorderWidget" : "CollageToolWidget");
    }

    // The border gallery's apply area, which the delegate of its list answers for.
    QObject* BorderApplyArea() const
    {
        QWidget* panel = m_parts.Panel("BorderWidget");
        if (!panel)
            return nullptr;
        for (QObject* child : panel->children()) {
            if (QString::fromLatin1(child->metaObject()->className())
                    .endsWith(QLatin1String("BorderDelegate")))
                return child;
        }
        return nullptr;
    }

    // The gallery's cell of the preset, clicked in its middle as the user clicks it; false while the
    // gallery does not show it.
    bool ClickPreset(const char* preset) const
    {
        QWidget* panel = ShapePanel();
        auto* list = panel ? panel->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
        if (!list || !list->isVisible() || !list->model())
            return false;
        const QModelIndexList hits =
            list->model()->match(list->model()->index(0, 0), Qt::UserRole, QString::fromLatin1(preset), 1,
                                 Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (hits.isEmpty())
            return false;
        list->scrollTo(hits.front());
        const QPointF point(list->visualRect(hits.front()).center());
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &press);
        QCoreApplication::sendEvent(list->viewport(), &release);
        return true;
    }

    // Whether the document holds the chosen border or collage and the drawing tool shows it: the border
    // item on the scene, or the collage's first cell with the photo in it.
    bool ShapeShown() const
    {
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
        if (!drawer || BusyCursor())
            return false;
        if (m_apply == Apply::BorderApply) {
            const std::vector<DovizIded::ShapeInfo> borders = drawer->GetShapes(DovizIded::ShapeTypeBorder);
            if (borders.empty() || !borders.front()->IsSaved())
                return false;
            QGraphicsScene* scene = m_parts.View() ? m_parts.View()->scene() : nullptr;
            if (!scene)
                return false;
            for (QGraphicsItem* item : scene->items()) {
                if (std::string(typeid(*item).name()).find("BorderItem") != std::string::npos)
                    return true;
            }
            return false;
        }
        if (drawer->GetShapeCount(DovizIded::ShapeTypeCollage) == 0)
            return false;
        for (const DovizIded::ShapeInfo& cell : drawer->GetShapes(DovizIded::ShapeTypeTranscalableImage)) {
            if (cell->ToTranscalableImageInfo().RenderingSettings().CellIndex == 0)
                return drawer->GetShapeImageRevision(cell->id, -1) != 0;
        }
        return false;
    }

    // The preset clicked in the gallery; once the document shows it, the direct run, then the measured
    // apply once the preset shows again.
    void ChooseShape()
    {
        const char* preset = m_apply == Apply::BorderApply ? BORDER : LAYOUT;
        m_steps.When(
            "the preset in the gallery", [this, preset] { return ClickPreset(preset); },
            [this] {
                m_steps.When(
                    "the preset on the photo", [this] { return ShapeShown(); },
                    [this] { ApplyShapeDirectly(); }, RENDER_PATIENCE_MS);
            });
    }

    // The baseline of the border and the collage: the drawing tool's apply asked over the bus, as the
    // panel asked for it before, on the interface thread; then undone.
    void ApplyShapeDirectly()
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> document = DirectRunDocument();
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        auto* ask = new QAction(this);
        Util::ObjectsConnector::registerEmitter(
            m_apply == Apply::BorderApply ? QStringLiteral("APPLY_BORDER") : QStringLiteral("APPLY_COLLAGE"),
            ask, "2triggered(bool)", false);
        const int before = drawer->GetCurrentPosition();
        m_watchdog.Start();
        const Clock::time_point start = Clock::now();
        ask->trigger();
        PrintFigure("direct_apply_ms", MsBetween(start, Clock::now()));
        if (drawer->GetCurrentPosition() != before + 1)
            GiveUp("the direct apply made no step");
        // The frame events of the step are handled before the turn that ends the watch.
        QTimer::singleShot(0, this, [this, document] {
            PrintFigure("direct_stall_ms", m_watchdog.LongestMs());
            m_watchdog.Stop();
            document->GetUndoEngine()->Undo();
            m_steps.When(
                "the preset on the photo again",
                [this] { return ShapeShown() && (m_apply != Apply::BorderApply || BorderApplyArea()); },
                [this] { Click(); }, RENDER_PATIENCE_MS);
        });
    }

    // One value of the drag: the slider a step further down from where the preset left it; the next
    // follows DRAG_STEP_MS later, the last goes to a third of the starting value and is released there.
    void DragStep(QSlider* slider, int step)
    {
        if (!slider)
            GiveUp("the intensity slider went away during the drag");
        if (step == 1) {
            m_dragFrom = slider->value();
            emit slider->sliderPressed();
        }
        const int to = slider->minimum() + (m_dragFrom - slider->minimum()) / 3;
        slider->setValue(m_dragFrom + (to - m_dragFrom) * step / DRAG_VALUES);
        if (m_apply == Apply::DenoiseRerelease && step == DRAG_VALUES / 2) {
            emit slider->sliderReleased();
            emit slider->sliderPressed();
        }
        if (step == DRAG_VALUES) {
            emit slider->sliderReleased();
            m_lastStep = Clock::now();
        }
        if (step < DRAG_VALUES)
            m_steps.After(DRAG_STEP_MS, [this, slider, step] { DragStep(slider, step + 1); });
    }

    void OpenMenu() { m_menu.Open(m_parts, m_steps, this, MENU_OPEN_MS); }

    Apply m_apply;
    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    const ViewPictures& m_view;
    EventLoopWatchdog& m_watchdog;
    Clock::time_point m_clicked;
    // When the apply's end showed.
    Clock::time_point m_ended;
    bool m_busyAtClick = false;
    MenuGlance m_menu;
    // The panel used during the automatic segmentation.
    Clock::time_point m_dragStarted;
    bool m_usedMeanwhile = false;
    bool m_secondClickRefused = false;
    bool m_brushApplied = false;
    double m_controlsMs = 0;
    // The intensity the drag started from, and when its last value was released.
    int m_dragFrom = 0;
    Clock::time_point m_lastStep;
};

}  // namespace Bench
}  // namespace Zelbor

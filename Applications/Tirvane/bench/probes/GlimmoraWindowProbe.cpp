// The program's start function with the photo named on the command line, in a real window; once the
// editing view has painted the document's canvas, it runs the scenario the option
// --window-probe-scenario=<name> names (taken off the command line before the program reads it) and
// prints its figures on standard output, one "figure <name> <value>" line each, then ends.
//
// Scenarios: open, slider-drag, background-removal, filter-previews, denoise-preset, start-erasing,
// auto-segmentation, hdr-lighting, adjust-automatically, effects-apply, border-apply, collage-apply,
// denoise-intensity, denoise-drag, denoise-rerelease, restore, save, quit-after-open, quit-after-work,
// film-strip-open, tour-skip. A step that waits too long ends the process with an error line on standard
// error and a non-zero status.
//
// open: the opening alone. Figures: opening_stall_ms (the interface thread's longest stall from the main
// window's first paint to the view's own copy of the photo on screen) and photo_after_first_paint_ms (the
// time between the two).
//
// film-strip-open: a copy of the photo, put beside it where the film strip does not load it ahead (before
// it in name order, with two small files after it), opened by a click on its thumbnail. Figures:
// film_strip_open_stall_ms (the interface thread's longest stall from the click to the copy's own picture
// on screen) and film_strip_photo_shown_ms (the time between the two).
#include "BackgroundRemovalScenario.h"
#include "EventLoopWatchdog.h"
#include "FilterPreviewsScenario.h"
#include "LongApplyScenario.h"
#include "QuitScenario.h"
#include "QuitTimeline.h"
#include "SaveScenario.h"
#include "SliderDragScenario.h"
#include "StallSampler.h"
#include "TourSkipScenario.h"
#include "WindowScenario.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/Mediator.h>
#include <Tirvane/Engine/StartUp.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>
#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <BaseRuntime/Logging/Logging.h>

#include <FormatInfo/Checksum/Crc32.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/SegmentationTestModel.h>
#include <Testing/StandInModels.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <glog/logging.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char SCENARIO_OPTION[] = "--window-probe-scenario=";
// The longest a whole scenario may take, from the start of the program.
constexpr int SCENARIO_PATIENCE_MS = 300000;

// Everything the scenarios share, made once the application object exists.
class WindowProbe : public QObject
{
public:
    WindowProbe(std::string scenario, QObject* parent)
        : QObject(parent),
          m_scenario(std::move(scenario)),
          m_parts(m_window),
          m_steps(this),
          m_view(m_parts, this),
          m_watchdog(this),
          m_answers(this)
    {
        qApp->installEventFilter(&m_view);
        qApp->installEventFilter(&m_answers);
        // Where the interface thread's stalls go, for a diagnosis: off unless asked for.
        const QByteArray samples = qgetenv("GLIMMORA_PROBE_STALL_SAMPLES");
        if (!samples.isEmpty())
            new Zelbor::Bench::StallSampler(
                samples.toStdString() + "." + std::to_string(QCoreApplication::applicationPid()), this);
        // The automatic segmentation's model: the real one when GLIMMORA_BENCH_SEGMENTATION_MODEL names its
        // file (scripts/get-segmentation-model.sh writes it), else a stand-in; in the private home's
        // downloaded libraries, listed with its checksum as the media server lists it, so that the offline
        // download finds it complete.
        if (m_scenario == "auto-segmentation")
            InstallSegmentationModel();
        // The adjust tool's and the restoration's models: stand-ins of the wrapper tests, listed as the media
        // server lists them, so that the offline download finds them complete.
        const std::vector<Zelbor::Testing::StandInModel> models =
            m_scenario == "hdr-lighting"
                ? std::vector<Zelbor::Testing::StandInModel>{{"half_3", "DeepEnhancerJedi"},
                                                             {"half_3", "DeepEnhancerSyth"},
                                                             {"haze_no", "DeepHazeDetector256"}}
            : m_scenario == "adjust-automatically"
                ? std::vector<Zelbor::Testing::StandInModel>{{"adjust_zero", "DeepAdjuster256"},
                                                             {"quality", "ImageQualityAssessment"}}
            : m_scenario == "restore"
                ? std::vector<Zelbor::Testing::StandInModel>{{"half_1", "DeepRestorerEntire"},
                                                             {"colour_planes", "DeepChromatron"}}
                : std::vector<Zelbor::Testing::StandInModel>{};
        if (!models.empty()) {
            const std::string unwritten = Zelbor::Testing::InstallStandInModels(
                QStringLiteral(GLIMMORA_WRAPPER_MODELS_SCRIPT), models, true);
            if (!unwritten.empty())
                Zelbor::Bench::GiveUp(unwritten);
        }
        // The question for a large photo: restored whole.
        if (m_scenario == "restore")
            m_answers.answers = {QStringLiteral("No")};
        QTimer::singleShot(SCENARIO_PATIENCE_MS, this, [this] {
            Zelbor::Bench::GiveUp("the scenario " + m_scenario + " took too long");
        });
    }

    static void InstallSegmentationModel()
    {
        using namespace Zelbor::RudidUtil;
        const QString libraries = QString::fromStdString(GetDownloadableResourcesPath(Libraries));
        const QString installed = libraries + QStringLiteral("/DeepSegmentor512.dat");
        const QString real = RealSegmentationModel();
        if (real.isEmpty()) {
            const std::string unwritten = Zelbor::Testing::WriteSegmentationModel(libraries.toStdString());
            if (!unwritten.empty())
                Zelbor::Bench::GiveUp(unwritten);
        } else if (!QDir().mkpath(libraries) || (QFile::exists(installed) && !QFile::remove(installed)) ||
                   !QFile::copy(real, installed)) {
            Zelbor::Bench::GiveUp("the segmentation model " + real.toStdString() + " cannot be installed");
        }
        Zelbor::Bench::PrintFigure("real_segmentation_model", real.isEmpty() ? 0 : 1);
        QFile model(installed);
        const QString configs = QString::fromStdString(GetDownloadableResourcesPath(Configs));
        QDir().mkpath(configs);
        QFile list(configs + QStringLiteral("/libraries.json"));
        if (!model.open(QIODevice::ReadOnly) || !list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Zelbor::Bench::GiveUp("the segmentation model cannot be listed");
        list.write(
            "{\"config\": {\"schemaVersion\": 0, \"items\": [{\"name\": \"DeepSegmentor512\", "
            "\"hash\": \"" +
            QByteArray::number(crc32(model.readAll()), 16).rightJustified(8, '0').toUpper() + "\"}]}}");
    }

    // The segmentation model that GLIMMORA_BENCH_SEGMENTATION_MODEL names; empty when it names no file.
    static QString RealSegmentationModel()
    {
        const QString named = qEnvironmentVariable("GLIMMORA_BENCH_SEGMENTATION_MODEL");
        return !named.isEmpty() && QFileInfo(named).isFile() ? QFileInfo(named).absoluteFilePath()
                                                             : QString();
    }

    // Writes the wrapper tests' models (the script is a resource of the probe) and installs each (the
    // script's name, then the catalogue's) in the downloaded libraries, listed with its checksum.
    bool Quits() const { return m_scenario == "quit-after-open" || m_scenario == "quit-after-work"; }

    // The opening is watched from the main window's first paint.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_window && !m_windowPainted) {
            m_windowPainted = true;
            m_windowPaint = Zelbor::Bench::Clock::now();
            m_opening.Start();
        }
        return QObject::eventFilter(watched, event);
    }

    // The window is known once made; the scenario starts once the view has painted the document.
    void Watch(Zelbor::Tirvane::MainWindow* window)
    {
        m_window = window;
        window->installEventFilter(this);
        if (Quits()) {
            Zelbor::Bench::QuitTimeline& timeline = Zelbor::Bench::QuitTimeline::Instance();
            timeline.MarkDeletion(window->Form().workspaceWindow, "editing_window_deleted");
            timeline.MarkDeletion(window, "main_window_deleted");
        }
        m_steps.When(
            "the photo shown", [this] { return m_view.pictures > 0 && m_parts.Canvas() != nullptr; },
            [this] {
                if (m_scenario == "open") {
                    // Stalls up to the step that saw the photo on screen.
                    Zelbor::Bench::PrintFigure("opening_stall_ms", m_opening.LongestMs());
                    Zelbor::Bench::PrintFigure(
                        "photo_after_first_paint_ms",
                        m_windowPainted ? Zelbor::Bench::MsBetween(m_windowPaint, m_view.lastPicture) : -1);
                    // A moment later, so that a stall sampler writes the stalls it saw.
                    QTimer::singleShot(100, this, [] { Zelbor::Bench::Finish(); });
                    return;
                }
                Run();
            });
    }

private:
    void Run()
    {
        using namespace Zelbor::Bench;
        if (m_scenario == "slider-drag") {
            (new SliderDragScenario(m_parts, m_steps, m_view, m_watchdog, this))->Start();
        } else if (m_scenario == "background-removal") {
            (new BackgroundRemovalScenario(m_parts, m_steps, m_view, m_watchdog, this))->Start();
        } else if (m_scenario == "filter-previews") {
            (new FilterPreviewsScenario(m_parts, m_steps, m_watchdog, this))->Start();
        } else if (LongApplyScenario::Apply apply; LongApplyScenario::Named(m_scenario, apply)) {
            auto* scenario = new LongApplyScenario(apply, m_parts, m_steps, m_view, m_watchdog, this);
            qApp->installEventFilter(scenario);
            scenario->Start();
        } else if (m_scenario == "save") {
            auto* scenario = new SaveScenario(m_parts, m_steps, m_watchdog, m_answers, this);
            qApp->installEventFilter(scenario);
            scenario->Start();
        } else if (m_scenario == "tour-skip") {
            (new TourSkipScenario(m_parts, m_steps, m_view, m_watchdog, this))->Start();
        } else if (m_scenario == "film-strip-open") {
            OpenFromTheFilmStrip();
        } else if (Quits()) {
            (new QuitScenario(m_scenario == "quit-after-work", m_parts, m_steps, m_view, m_watchdog,
                              m_answers, this))
                ->Start();
        } else {
            GiveUp("no scenario " + m_scenario);
        }
    }

    // The thumbnail of the file in the film strip's band; invalid while the band does not list it.
    QModelIndex Thumbnail(const QString& name) const
    {
        auto* band = m_window ? m_window->findChild<Zelbor::Tirvane::FileWatcherView*>() : nullptr;
        QAbstractItemModel* model = band ? band->PreviewView()->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (QFileInfo(index.data(Zelbor::Tirvane::ModelFilePreview::PathRole).toString()).fileName() ==
                name)
                return index;
        }
        return QModelIndex();
    }

    void OpenFromTheFilmStrip()
    {
        using namespace Zelbor::Bench;
        const std::shared_ptr<Zelbor::Tirvane::IWorkspaceController> shown =
            m_window->GetWorkspaceController(false);
        const QDir folder = QFileInfo(shown->GetFileName()).dir();
        const QString copy = QStringLiteral("0-film-strip-open.jpg");
        m_written = QStringList{folder.filePath(copy), folder.filePath(QStringLiteral("zz-film-strip-1.jpg")),
                                folder.filePath(QStringLiteral("zz-film-strip-2.jpg"))};
        for (const QString& file : m_written)
            QFile::remove(file);
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(Qt::darkGray);
        if (!QFile::copy(shown->GetFileName(), m_written[0]) || !small.save(m_written[1], "JPEG") ||
            !small.save(m_written[2], "JPEG"))
            GiveUp("the film strip's files cannot be written beside the photo");
        m_steps.When(
            "the film strip lists the copy",
            [this, copy] {
                return Thumbnail(copy).isValid() &&
                       Thumbnail(QStringLiteral("zz-film-strip-2.jpg")).isValid();
            },
            [this, copy] {
                // The strip's own loading ahead settles first.
                m_steps.After(1000, [this, copy] {
                    auto* band = m_window->findChild<Zelbor::Tirvane::FileWatcherView*>();
                    QListView* list = band->PreviewView();
                    const QModelIndex index = Thumbnail(copy);
                    list->scrollTo(index);
                    const int before = m_view.pictures;
                    m_opening.Start();
                    const Clock::time_point clicked = Clock::now();
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      list->visualRect(index).center());
                    m_steps.When(
                        "the copy's picture on screen",
                        [this, before, copy] {
                            const auto open = m_window->GetWorkspaceController(false);
                            return open && QFileInfo(open->GetFileName()).fileName() == copy &&
                                   m_view.pictures > before && m_parts.Canvas() &&
                                   m_parts.Canvas()->GetCurrentFrame() &&
                                   m_parts.Canvas()->GetCurrentFrame()->GetFrameInfo()->width ==
                                       open->GetFrameInfo().width;
                        },
                        [this, clicked] {
                            PrintFigure("film_strip_open_stall_ms", m_opening.LongestMs());
                            PrintFigure("film_strip_photo_shown_ms", MsBetween(clicked, m_view.lastPicture));
                            for (const QString& file : m_written)
                                QFile::remove(file);
                            QTimer::singleShot(100, this, [] { Finish(); });
                        });
                });
            });
    }

    std::string m_scenario;
    // The files the film strip scenario wrote beside the photo.
    QStringList m_written;
    Zelbor::Tirvane::MainWindow* m_window = nullptr;
    Zelbor::Bench::WindowParts m_parts;
    Zelbor::Bench::ScenarioSteps m_steps;
    Zelbor::Bench::ViewPictures m_view;
    Zelbor::Bench::EventLoopWatchdog m_watchdog;
    Zelbor::Bench::BoxAnswers m_answers;
    // The interface thread's stalls from the main window's first paint.
    Zelbor::Bench::EventLoopWatchdog m_opening;
    bool m_windowPainted = false;
    Zelbor::Bench::Clock::time_point m_windowPaint;
};

}  // namespace

int main(int argc, char* argv[])
{
    google::InitGoogleLogging(argv[0]);
    Zelbor::Logging::ResetLogLevelToEnvironment();
    // The scenario option is the probe's own: the program never sees it.
    std::string scenario;
    std::vector<char*> arguments;
    for (int index = 0; index < argc; ++index) {
        if (std::strncmp(argv[index], SCENARIO_OPTION, sizeof(SCENARIO_OPTION) - 1) == 0)
            scenario = argv[index] + sizeof(SCENARIO_OPTION) - 1;
        else
            arguments.push_back(argv[index]);
    }
    if (scenario.empty())
        Zelbor::Bench::GiveUp(std::string("no ") + SCENARIO_OPTION + "<name> given");
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    WindowProbe* probe = nullptr;
    Zelbor::Bench::QuitTimeline& timeline = Zelbor::Bench::QuitTimeline::Instance();
    Zelbor::Tirvane::StartUpParts parts = Zelbor::Tirvane::DefaultStartUpParts();
    const auto createApplication = parts.createApplication;
    parts.createApplication = [createApplication, &probe, &timeline, scenario](int& argumentCount,
                                                                               char** values) {
        auto application = createApplication(argumentCount, values);
        probe = new WindowProbe(scenario, application.get());
        // The probe goes with the application object's children, at the end of its deletion.
        if (probe->Quits())
            timeline.MarkDeletion(probe, "application_deleted");
        return application;
    };
    const auto createMediator = parts.createMediator;
    parts.createMediator = [createMediator, &probe, &timeline](int argumentCount, char** values) {
        auto mediator = createMediator(argumentCount, values);
        if (probe->Quits())
            timeline.MarkDeletion(mediator.get(), "mediator_deleted");
        return mediator;
    };
    const auto createMainWindow = parts.createMainWindow;
    parts.createMainWindow = [createMainWindow, &probe] {
        std::unique_ptr<Zelbor::Tirvane::MainWindow> window = createMainWindow();
        probe->Watch(window.get());
        return window;
    };
    const bool quits = scenario == "quit-after-open" || scenario == "quit-after-work";
    if (quits)
        timeline.Listen();
    const int status = Zelbor::Tirvane::RunGlimmora(count, arguments.data(), parts);
    if (quits) {
        timeline.Mark("program_returns");
        timeline.Print();
    }
    // The probe is the program: it ends as the program's main does.
    Zelbor::Tirvane::EndGlimmoraProcess(status);
}

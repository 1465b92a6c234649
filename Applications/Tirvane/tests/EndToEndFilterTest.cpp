// The editor end to end: the filter gallery and the denoise presets.
#include "EndToEndToolSteps.h"

#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>

#include <EditCore/Drawer/DrawerConstants.h>

#include <QDateTime>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

TEST_F(EndToEnd, AppliesAFilterFromItsTileUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    // The gallery tile of the filter, once its panel shows it.
    const auto tile = [&](const QString& name) -> QWidget* {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("presetNameLbel"))) {
            if (label->text() != name || !label->isVisible())
                continue;
            for (QWidget* parent = label->parentWidget(); parent; parent = parent->parentWidget())
                if (parent->objectName() == QLatin1String("EffectPresetWidget"))
                    return parent;
        }
        return nullptr;
    };
    const auto tileButton = [&](const char* name) -> QAbstractButton* {
        QWidget* grey = tile(QStringLiteral("Grayscale"));
        return grey ? grey->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto shown = [&](const char* name) {
        QAbstractButton* button = tileButton(name);
        return button && button->isVisible() && button->isEnabled();
    };
    const auto grey = [](const QColor& colour) {
        return std::abs(colour.red() - colour.green()) <= 4 && std::abs(colour.green() - colour.blue()) <= 4;
    };

    AddOpenTool(scenario, window, "effects", "filters tool");
    scenario.Add(
        "the gallery shows Grayscale", [&] { return shown("activateButton"); },
        [&] { Click(tileButton("activateButton"), "Grayscale"); });
    scenario.Add(
        "the filter is tried", [&] { return shown("applyBtn") && shown("resetBtn"); },
        [&] { Click(tileButton("applyBtn"), "Apply"); });
    UndoRedoSave steps;
    steps.saved = "the filtered photo is saved";
    // Closing and its questions are the first scenario's: this one ends with the saved file.
    steps.check = [&] {
        ExpectEachQuadrant(SavedPhoto(), [&](const QColor& seen, size_t quadrant) {
            EXPECT_TRUE(grey(seen)) << quadrant << ": " << Describe(seen);
            EXPECT_FALSE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
        });
    };
    AddUndoRedoSave(scenario, window, steps);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// A noisy photo of two flat areas with a vertical step edge between them (seeded), and the deviation of
// its flat areas (the sum over the three channels, away from the edge and the borders).
QImage NoisyStepPhoto()
{
    QImage image(800, 600, QImage::Format_RGB32);
    std::mt19937 random(8006);
    std::normal_distribution<double> noise(0.0, 12.0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int base[3] = {x < 400 ? 90 : 170, x < 400 ? 80 : 180, x < 400 ? 70 : 190};
            int channel[3];
            for (int c = 0; c < 3; ++c)
                channel[c] = std::clamp(static_cast<int>(std::lround(base[c] + noise(random))), 0, 255);
            line[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return image;
}

double FlatAreaDeviation(const QImage& photo)
{
    const QImage image = photo.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (const QRect area : {QRect(40, 40, 300, 520), QRect(460, 40, 300, 520)}) {
        for (int c = 0; c < 3; ++c) {
            double total = 0.0;
            double squares = 0.0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    const int value = c == 0 ? qRed(line[x]) : c == 1 ? qGreen(line[x]) : qBlue(line[x]);
                    total += value;
                    squares += static_cast<double>(value) * value;
                }
            }
            const double count = static_cast<double>(area.width()) * area.height();
            const double mean = total / count;
            sum += std::sqrt(std::max(0.0, squares / count - mean * mean));
        }
    }
    return sum;
}

// The mean green level of a band of columns.
double ColumnsGreen(const QImage& image, int first, int last)
{
    double total = 0.0;
    int count = 0;
    for (int y = 40; y < 560; ++y) {
        for (int x = first; x <= last; ++x) {
            total += qGreen(image.pixel(x, y));
            ++count;
        }
    }
    return total / count;
}

// The denoise tool: a preset clicked on a noisy photo renders off the interface thread under the busy
// cursor and lands as one step that undoes and redoes; the saved photo has its flat areas calmer by a third
// or more and its step edge kept.
TEST_F(EndToEnd, DenoisesWithAPresetUndoesRedoesAndSaves)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("noisy.png"));
    const QImage original = NoisyStepPhoto();
    ASSERT_TRUE(original.save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto preset = [&](const QString& name) { return DenoisePreset(*window, name); };

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Illuminated Room",
        [&] { return preset(QStringLiteral("Illuminated Room")) != nullptr; },
        [&] {
            Click(preset(QStringLiteral("Illuminated Room")), "Illuminated Room");
            // The denoise renders off the interface thread: the click returns with the busy cursor on,
            // which goes once the step is there.
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        });
    AddUndoRedoSave(scenario, window, [&] {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), original.size());
        EXPECT_LE(FlatAreaDeviation(saved), FlatAreaDeviation(original) * 2.0 / 3.0);
        // The edge: the columns either side of it keep most of the step of 100 green levels.
        EXPECT_GT(ColumnsGreen(saved, 403, 406) - ColumnsGreen(saved, 393, 396), 80.0);
        // Nothing else: the flat areas keep their levels.
        EXPECT_NEAR(ColumnsGreen(saved, 100, 300), 80.0, 3.0);
        EXPECT_NEAR(ColumnsGreen(saved, 500, 700), 180.0, 3.0);
    });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
}

// What the line over the canvas says waits for the current work; empty when nothing does.
QString WaitingShown(MainWindow& window)
{
    auto* text = window.findChild<QLabel*>(ActionsAfterWork::WAITING_LABEL);
    return text && text->isVisible() ? text->text() : QString();
}

bool WorkBusy()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// A click made while a denoise preset (Dusk) renders over an earlier denoise step (Illuminated Room), and
// what it comes to once the work has ended.
struct ClickDuringARender
{
    const char* name;
    std::function<void(MainWindow&, EndToEndScenario&)> click;
    // The line's text, there as the click returns.
    QString waiting;
    // The click's outcome, reached after the work.
    std::function<bool(MainWindow&)> done;
    // The steps over the photo as opened that the history holds then (-1: another document shows).
    int steps;
    // The question boxes answered on the way.
    std::vector<std::string> boxes;
    // Whether the click ends the program.
    bool quits = false;
    // What the user does then, once the outcome is there (lets go of what is held).
    std::function<void(MainWindow&)> then;
};

// The compares of before and after that show: the overlay one (the side-by-side button is off while it
// shows) and the side-by-side one. Either takes the tool panels off.
bool OverlayCompareShows(MainWindow& window)
{
    const auto& form = EditingOf(window)->Form();
    return !form.compareSideBySideBtn->isEnabled() && !form.instrumentsDockWidget->isEnabled();
}

bool SideBySideCompareShows(MainWindow& window)
{
    const auto& form = EditingOf(window)->Form();
    return form.sideBySideCompareFrame->isVisible() && !form.instrumentsDockWidget->isEnabled();
}

// Each click made while a denoise renders is answered at once, the line over the canvas saying what will
// happen: the render stops where the click makes it pointless and nothing asked before waits for its step,
// otherwise the click waits; a redo, whose history the render's step ends, is refused. Each is carried out
// once, as the line said, when the work has ended: an undo takes back the render's step and no other, a
// tool click opens its tool, another photo asks its question once and shows that photo, quit asks once and
// quits (after a save asked before it writes the step), Export and Ctrl+S both write their files in the
// order asked, Reset All takes the photo back as opened, before and after shows over the render's step
// while still asked for (B or its button held, the side-by-side button on) and not at all when let go
// before. (A preset clicked over the step of another replaces that step.)
TEST_F(EndToEnd, ClicksWhileADenoiseRendersAreAnsweredAtOnceAndCarriedOutOnceAfterIt)
{
    const auto press = [](MainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, key, modifiers);
    };
    const auto position = [](MainWindow& window) { return DrawerOf(window)->GetCurrentPosition(); };
    // The preset the document's denoise step carries.
    const auto presetId = [](MainWindow& window) {
        return DrawerOf(window)->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetPresetId();
    };
    // The preset of the step made before the render.
    std::string before;
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    QString exported;
    QDateTime photoWritten;
    const auto savedBoth = [&] {
        return QFileInfo::exists(exported + QStringLiteral(".png")) &&
               QFileInfo(m_photo).lastModified() != photoWritten;
    };

    const std::vector<ClickDuringARender> cases = {
        {"Ctrl+Z",
         [&](MainWindow& window, EndToEndScenario&) { press(window, Qt::Key_Z, Qt::ControlModifier); },
         QStringLiteral("The current work stops for the undo"),
         [&](MainWindow& window) {
             return EditEnabled(window, QStringLiteral("Undo changes")) && presetId(window) == before;
         },
         1,
         {unsaved}},
        {"Ctrl+Shift+Z",
         [&](MainWindow& window, EndToEndScenario&) {
             press(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         QStringLiteral("Nothing to redo"),
         [&](MainWindow& window) {
             return !EditEnabled(window, QStringLiteral("Redo changes")) && presetId(window) != before;
         },
         1,
         {unsaved}},
        {"Reset All",
         [](MainWindow& window, EndToEndScenario&) {
             Click(window.findChild<QAbstractButton*>(QStringLiteral("resetAllChangesButton")), "Reset All");
         },
         QStringLiteral("The current work stops; all changes are reset"),
         [](MainWindow& window) {
             return DrawerOf(window)->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName() !=
                    DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE;
         },
         -1,
         {}},
        {"the Adjust tool",
         [](MainWindow& window, EndToEndScenario&) { Click(ToolButton(window, "adjust"), "Adjust"); },
         QStringLiteral("The tool will open when the current work ends"),
         [&](MainWindow& window) {
             return ToolButton(window, "adjust")->isChecked() && presetId(window) != before;
         },
         1,
         {unsaved}},
        {"another photo in the film strip",
         [](MainWindow& window, EndToEndScenario& scenario) {
             scenario.Expect(QStringLiteral("Discard"));
             ASSERT_TRUE(ClickThumbnail(window, "photo.jpg"));
             // The strip opens what is clicked on a later turn of the event loop: the sign shows while the
             // work still runs.
             while (WaitingShown(window).isEmpty() && WorkBusy())
                 QCoreApplication::processEvents();
         },
         QStringLiteral("The current work stops; the photo opens"),
         [](MainWindow& window) {
             return Titled(window, "photo.jpg") && StripSelection(window) == QStringLiteral("photo.jpg") &&
                    !EditEnabled(window, QStringLiteral("Undo changes"));
         },
         -1,
         {unsaved}},
        {"Ctrl+Q",
         [&](MainWindow& window, EndToEndScenario& scenario) {
             scenario.Expect(QStringLiteral("Discard"));
             press(window, Qt::Key_Q, Qt::ControlModifier);
         },
         QStringLiteral("The current work stops; the editor closes"),
         nullptr,
         -1,
         {unsaved},
         true},
        {"the Adjust tool, another photo, then Ctrl+Q",
         [&](MainWindow& window, EndToEndScenario& scenario) {
             scenario.Expect(QStringLiteral("Discard"));
             Click(ToolButton(window, "adjust"), "Adjust");
             ASSERT_TRUE(ClickThumbnail(window, "photo.jpg"));
             while (!WaitingShown(window).contains(QStringLiteral("photo")) && WorkBusy())
                 QCoreApplication::processEvents();
             press(window, Qt::Key_Q, Qt::ControlModifier);
         },
         QStringLiteral("The tool will open when the current work ends; The photo will open when the current "
                        "work ends; The editor will close when the current work ends"),
         nullptr,
         -1,
         {unsaved},
         true},
        {"Ctrl+S, then Ctrl+Q",
         [&](MainWindow& window, EndToEndScenario& scenario) {
             scenario.Expect(QStringLiteral("Yes"));
             press(window, Qt::Key_S, Qt::ControlModifier);
             press(window, Qt::Key_Q, Qt::ControlModifier);
         },
         ActionsAfterWork::SaveWaitingText() +
             QStringLiteral("; The editor will close when the current work ends"),
         nullptr,
         -1,
         {"Overwrite existing file?"},
         true},
        {"B held through the render",
         [](MainWindow& window, EndToEndScenario&) { QTest::keyPress(ViewOf(window), Qt::Key_B); },
         CompareButton::WaitingText(CompareOverlay),
         [&](MainWindow& window) { return OverlayCompareShows(window) && presetId(window) != before; },
         1,
         {unsaved},
         false,
         [](MainWindow& window) {
             QTest::keyRelease(ViewOf(window), Qt::Key_B);
             EXPECT_FALSE(OverlayCompareShows(window));
         }},
        {"before and after pressed and let go during the render",
         [](MainWindow& window, EndToEndScenario&) {
             QAbstractButton* button = EditingOf(window)->Form().compareOverlayBtn;
             QTest::mousePress(button, Qt::LeftButton);
             QTest::mouseRelease(button, Qt::LeftButton);
         },
         QString(),
         [&](MainWindow& window) {
             return !OverlayCompareShows(window) &&
                    EditingOf(window)->Form().compareSideBySideBtn->isEnabled() && presetId(window) != before;
         },
         1,
         {unsaved}},
        {"side by side turned on during the render",
         [](MainWindow& window, EndToEndScenario&) {
             Click(EditingOf(window)->Form().compareSideBySideBtn, "side by side");
         },
         CompareButton::WaitingText(CompareSideBySide),
         [&](MainWindow& window) { return SideBySideCompareShows(window) && presetId(window) != before; },
         1,
         {unsaved},
         false,
         [](MainWindow& window) {
             Click(EditingOf(window)->Form().compareSideBySideBtn, "side by side");
             EXPECT_FALSE(SideBySideCompareShows(window));
         }},
        {"Ctrl+S, then Export",
         [&](MainWindow& window, EndToEndScenario& scenario) {
             exported = QDir(m_home.path()).filePath(QStringLiteral("exported"));
             photoWritten = QFileInfo(m_photo).lastModified();
             scenario.Expect(QStringLiteral("Yes"));
             scenario.ExpectDialog("Zelbor::Tirvane::SaveDialog", [&](QDialog& dialog) {
                 EXPECT_FALSE(WorkBusy()) << "the dialog opened after the work";
                 EXPECT_EQ(scenario.boxes.size(), 1u) << "after the overwrite asked first";
                 EXPECT_NE(QFileInfo(m_photo).lastModified(), photoWritten) << "the photo is written first";
                 SaveThroughTheDialog(dialog, exported + QStringLiteral(".png"));
             });
             press(window, Qt::Key_S, Qt::ControlModifier);
             Click(qobject_cast<QAbstractButton*>(ShownChild(window, "exportButton")), "Export");
         },
         ActionsAfterWork::SaveWaitingText() +
             QStringLiteral("; The Export dialog will open when the current work ends"),
         [&](MainWindow& window) { return savedBoth() && presetId(window) != before; },
         1,
         {"Overwrite existing file?"}},
    };

    for (const ClickDuringARender& c : cases) {
        SCOPED_TRACE(c.name);
        StartAfresh();
        ASSERT_TRUE(UsePngPhoto(NoisyStepPhoto(), QStringLiteral("noisy.png")));
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const auto preset = [&](const char* name) {
            return DenoisePreset(*window, QString::fromLatin1(name));
        };
        int opened = -1;
        const auto state = [&] {
            return std::string(WorkBusy() ? "busy" : "idle") + ", boxes " +
                   std::to_string(scenario.boxes.size()) + ", status \"" +
                   WaitingShown(*window).toStdString() + "\"";
        };

        AddOpenTool(scenario, window, "denoise", "denoise tool");
        scenario.Add(
            "the presets show Illuminated Room and Dusk",
            [&] { return preset("Illuminated Room") && preset("Dusk"); },
            [&] {
                opened = position(*window);
                Click(preset("Illuminated Room"), "Illuminated Room");
            });
        scenario.Add(
            "the Illuminated Room step is there and the window knows of it",
            [&] {
                auto* reset = window->findChild<QAbstractButton*>(QStringLiteral("resetAllChangesButton"));
                return !WorkBusy() && position(*window) == opened + 1 && reset && reset->isEnabled() &&
                       EditEnabled(*window, QStringLiteral("Undo changes")) &&
                       EditingOf(*window)->HasUnsavedChanges() && window->Form().actionSave->isEnabled();
            },
            [&] {
                before = presetId(*window);
                Click(preset("Dusk"), "Dusk");
                ASSERT_TRUE(WorkBusy());
                c.click(*window, scenario);
                EXPECT_EQ(WaitingShown(*window), c.waiting) << "the click is answered while the work runs";
                EXPECT_TRUE(scenario.boxes.empty()) << "no question over the work";
            },
            state);
        if (!c.quits) {
            scenario.Add(
                "the click is carried out once the work ended",
                [&] {
                    return !WorkBusy() && !QApplication::activeModalWidget() &&
                           WaitingShown(*window).isEmpty() && c.done(*window);
                },
                [&] {
                    if (c.steps >= 0)
                        EXPECT_EQ(position(*window) - opened, c.steps);
                    if (c.then)
                        c.then(*window);
                    CloseDiscarding(scenario, *window);
                },
                state);
        }

        EXPECT_EQ(RunOnThePhoto(scenario, window), c.quits ? 3u : 4u);
        EXPECT_EQ(scenario.boxes, c.boxes);
    }
}

// Ctrl+S pressed while the first step of a photo renders (the window hears of the change only after the
// work) is kept like any other: the line over the canvas says so, and once the work has ended the photo is
// written with the step, after its overwrite question. The line moves nothing: while it shows and after
// it, the canvas, the film strip and the Export button keep their places and sizes, in the smallest window
// and in a larger one.
TEST_F(EndToEnd, CtrlSPressedWhileThePhotosFirstStepRendersWritesTheStep)
{
    for (const QSize size : {QSize(1280, 685), QSize(1600, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        StartAfresh();
        ASSERT_TRUE(UsePngPhoto(NoisyStepPhoto(), QStringLiteral("noisy.png")));
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        QDateTime written;
        int opened = -1;
        // Where the canvas, the film strip and the Export button lie in the window.
        const auto places = [&] {
            std::vector<QRect> rects;
            for (const char* name : {"graphicsView", "fileWatcherView", "exportButton"}) {
                auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
                rects.push_back(widget && widget->isVisible()
                                    ? QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())
                                    : QRect());
            }
            return rects;
        };
        std::vector<QRect> before;

        scenario.Add(
            "the photo is open", [&] { return ToolButton(*window, "denoise") != nullptr; },
            [&] {
                window->resize(size);
                Click(ToolButton(*window, "denoise"), "denoise tool");
            });
        scenario.Add(
            "the window has its size and the presets show Dusk",
            [&] {
                return window->size() == size && DenoisePreset(*window, QStringLiteral("Dusk")) != nullptr &&
                       !WorkBusy();
            },
            [&] {
                before = places();
                for (const QRect& place : before)
                    EXPECT_FALSE(place.isEmpty());
                written = QFileInfo(m_photo).lastModified();
                opened = DrawerOf(*window)->GetCurrentPosition();
                EXPECT_FALSE(window->Form().actionSave->isEnabled()) << "nothing to save yet";
                Click(DenoisePreset(*window, QStringLiteral("Dusk")), "Dusk");
                ASSERT_TRUE(WorkBusy());
                scenario.Expect(QStringLiteral("Yes"));
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : window, Qt::Key_S, Qt::ControlModifier);
                EXPECT_EQ(WaitingShown(*window), ActionsAfterWork::SaveWaitingText());
                QCoreApplication::processEvents();
                EXPECT_EQ(places(), before) << "nothing moves while the line shows";
            });
        scenario.Add(
            "the photo is written with the step",
            [&] {
                return !WorkBusy() && QFileInfo(m_photo).lastModified() != written && Saved(*window) &&
                       WaitingShown(*window).isEmpty() && !QApplication::activeModalWidget();
            },
            [&] {
                EXPECT_EQ(DrawerOf(*window)->GetCurrentPosition(), opened + 1);
                QCoreApplication::processEvents();
                EXPECT_EQ(places(), before) << "nothing moves once the line has gone";
                CloseDiscarding(scenario, *window);
            });

        EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
        EXPECT_EQ(scenario.boxes, std::vector<std::string>{"Overwrite existing file?"});
    }
}

// A dialog open over a render stops nothing: File › Open during a denoise opens its file dialog at once,
// and while it shows, the preset's bar moves on and the render ends with its step; the photo chosen then
// asks its question once and shows.
TEST_F(EndToEnd, TheRenderGoesOnWhileAFileDialogIsOpenOverIt)
{
    // Large enough for the bar to move a few times.
    ASSERT_TRUE(
        UsePngPhoto(NoisyStepPhoto().scaled(1600, 1200, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                    QStringLiteral("noisy.png")));
    const QString other = QDir(m_home.path()).filePath(QStringLiteral("photo.jpg"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto bar = [&]() -> QProgressBar* {
        for (QProgressBar* shown : window->findChildren<QProgressBar*>(QStringLiteral("presetProgress")))
            if (shown->isVisible())
                return shown;
        return nullptr;
    };
    // The work runs (the busy cursor gives way to the arrow over a dialog).
    const auto rendering = [] {
        ActionsAfterWork* queue = ActionsAfterWork::Current();
        return queue && queue->IsWorkBusy();
    };
    std::vector<int> values;
    bool endedUnderTheDialog = false;

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Dusk", [&] { return DenoisePreset(*window, QStringLiteral("Dusk")) != nullptr; },
        [&] {
            Click(DenoisePreset(*window, QStringLiteral("Dusk")), "Dusk");
            ASSERT_TRUE(WorkBusy());
            scenario.ExpectDialog("QFileDialog", [&](QDialog& dialog) {
                QElapsedTimer waited;
                waited.start();
                while (rendering() && waited.elapsed() < 60000) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    if (QProgressBar* shown = bar())
                        if (values.empty() || values.back() != shown->value())
                            values.push_back(shown->value());
                }
                endedUnderTheDialog = !rendering() && dialog.isVisible();
                // The photo chosen once the window knows of the render's step.
                while (!EditingOf(*window)->HasUnsavedChanges() && waited.elapsed() < 60000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(other);
                QMetaObject::invokeMethod(&dialog, "accept");
            });
            scenario.Expect(QStringLiteral("Discard"));
            Trigger(window->Form().actionOpen, "File > Open");
        });
    scenario.Add(
        "the photo chosen shows",
        [&] { return !WorkBusy() && Titled(*window, "photo.jpg") && !QApplication::activeModalWidget(); },
        [&] {
            EXPECT_TRUE(endedUnderTheDialog) << "the render ended while the dialog showed";
            EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int value) { return value > 0; }))
                << "the bar moved under the dialog";
            CloseDiscarding(scenario, *window);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
    EXPECT_EQ(scenario.boxes,
              std::vector<std::string>{
                  "<b>Would you like to save changes?</b><br>All unsaved changes will be lost."});
}

// Export clicked while a denoise preset renders is answered at once: the busy cursor shows, no dialog comes
// up over the work, the line over the canvas says that the save waits for it, and the File menu stays on;
// once the work has ended the export dialog opens once and writes the denoised photo.
TEST_F(EndToEnd, ExportClickedWhileADenoiseRendersOpensItsDialogOnceTheWorkEnds)
{
    ASSERT_TRUE(UsePngPhoto(NoisyStepPhoto(), QStringLiteral("noisy.png")));
    const QString exported = QDir(m_home.path()).filePath(QStringLiteral("exported.png"));
    // The file written, in the format the dialog offered first.
    const auto written = [&] {
        const QStringList files = QDir(m_home.path()).entryList({QStringLiteral("exported.*")}, QDir::Files);
        return files.isEmpty() ? QString() : QDir(m_home.path()).filePath(files.first());
    };
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto status = [&] { return WaitingShown(*window); };
    bool ranAfterTheWork = false;

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Dusk", [&] { return DenoisePreset(*window, QStringLiteral("Dusk")) != nullptr; },
        [&] {
            Click(DenoisePreset(*window, QStringLiteral("Dusk")), "Dusk");
            // The click returns with the work started; nothing here lets it end before Export.
            ASSERT_TRUE(busy());
            scenario.ExpectDialog("Zelbor::Tirvane::SaveDialog", [&](QDialog& dialog) {
                ranAfterTheWork = !busy() && EditEnabled(*window, QStringLiteral("Undo changes"));
                SaveThroughTheDialog(dialog, exported);
            });
            Click(qobject_cast<QAbstractButton*>(ShownChild(*window, "exportButton")), "Export");
            EXPECT_TRUE(busy()) << "the busy cursor shows";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog over the work";
            EXPECT_EQ(status(), QStringLiteral("The Export dialog will open when the current work ends"));
            EXPECT_TRUE(window->Form().menubar->isEnabled());
            EXPECT_TRUE(window->Form().menuFile->menuAction()->isEnabled());
        });
    scenario.Add(
        "the denoised photo is exported once the work ended",
        [&] { return !written().isEmpty() && !busy() && !QApplication::activeModalWidget(); },
        [&] {
            EXPECT_TRUE(ranAfterTheWork) << "the dialog opened after the work, on its step";
            EXPECT_TRUE(status().isEmpty()) << "the line went";
            const QImage saved = QImage(written()).convertToFormat(QImage::Format_RGB32);
            EXPECT_LE(FlatAreaDeviation(saved), FlatAreaDeviation(NoisyStepPhoto()) * 2.0 / 3.0);
            CloseDiscarding(scenario, *window);
        },
        [&] { return std::string(busy() ? "busy" : "idle") + ", status " + status().toStdString(); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
}

// A second preset clicked while the first renders is not lost: it shows chosen at once, the first one's
// render stops (or ends) and the second lands after it, the two as one step that one undo takes back. The
// first tile's bar goes at the second click and the second tile's shows at once; none is left once the
// step is there.
TEST_F(EndToEnd, ASecondPresetClickedWhileTheFirstRendersLandsAfterIt)
{
    ASSERT_TRUE(UsePngPhoto(NoisyStepPhoto(), QStringLiteral("noisy.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto preset = [&](const QString& name) { return DenoisePreset(*window, name); };
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto package = [&] {
        return DrawerOf(*window)->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName();
    };
    const auto bar = [&](const QString& name) {
        return preset(name)->findChild<QProgressBar*>(QStringLiteral("presetProgress"));
    };
    const auto barsShown = [&] {
        int shown = 0;
        for (QProgressBar* progress : window->findChildren<QProgressBar*>(QStringLiteral("presetProgress")))
            shown += progress->isVisible() ? 1 : 0;
        return shown;
    };
    int before = -1;

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Dusk and Concert",
        [&] { return preset(QStringLiteral("Dusk")) && preset(QStringLiteral("Concert")); },
        [&] {
            before = DrawerOf(*window)->GetCurrentPosition();
            Click(preset(QStringLiteral("Dusk")), "Dusk");
            ASSERT_TRUE(busy());
            EXPECT_TRUE(bar(QStringLiteral("Dusk"))->isVisible());
            Click(preset(QStringLiteral("Concert")), "Concert");
            EXPECT_TRUE(preset(QStringLiteral("Concert"))->isChecked()) << "the click is taken at once";
            EXPECT_FALSE(preset(QStringLiteral("Dusk"))->isChecked());
            EXPECT_FALSE(bar(QStringLiteral("Dusk"))->isVisible()) << "the replaced preset leaves no bar";
            EXPECT_TRUE(bar(QStringLiteral("Concert"))->isVisible()) << "the new preset's bar shows at once";
            EXPECT_EQ(barsShown(), 1);
        });
    scenario.Add(
        "Concert is applied once the work ended",
        [&] {
            return !busy() && preset(QStringLiteral("Concert"))->isChecked() &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] {
            EXPECT_FALSE(preset(QStringLiteral("Dusk"))->isChecked());
            EXPECT_EQ(barsShown(), 0);
            EXPECT_EQ(package(), DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE);
            Undo(*window);
        },
        [&] { return std::string(busy() ? "busy" : "idle"); });
    scenario.Add(
        "one undo takes the photo back as opened",
        [&] { return DrawerOf(*window)->GetCurrentPosition() == before; },
        [&] { CloseDiscarding(scenario, *window); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
}

// The filter gallery wears its tool's own look: the tool library's theme style sheet has joined the
// application's, so a tile's favourite mark is a star and not its placeholder text, and the group chooser
// has a title.
TEST_F(EndToEnd, FilterGalleryWearsItsToolsLook)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto favourite = [&]() -> QAbstractButton* {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("presetNameLbel"))) {
            if (label->text() != QLatin1String("Grayscale") || !label->isVisible())
                continue;
            for (QWidget* parent = label->parentWidget(); parent; parent = parent->parentWidget())
                if (parent->objectName() == QLatin1String("EffectPresetWidget"))
                    return parent->findChild<QAbstractButton*>(QStringLiteral("favouriteButton"));
        }
        return nullptr;
    };
    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "effects") != nullptr; },
        [&] { ToolButton(*window, "effects")->click(); });
    scenario.Add(
        "the gallery shows Grayscale", [&] { return favourite() && favourite()->isVisible(); },
        [&] {
            EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton#favouriteButton")));
            QAbstractButton* button = favourite();
            EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
            EXPECT_EQ(button->size(), QSize(16, 16));
            auto* title = window->findChild<QLabel*>(QStringLiteral("menuTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), QStringLiteral("Effect groups"));
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 2u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor

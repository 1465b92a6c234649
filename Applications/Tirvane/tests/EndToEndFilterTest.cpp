// The editor end to end: the filter gallery and the denoise presets.
#include "EndToEndToolSteps.h"

#include <TirvaneUI/UI/SaveAfterWork.h>

#include <EditCore/Drawer/DrawerConstants.h>

#include <QMenuBar>
#include <QStatusBar>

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

// Keys pressed while a denoise preset renders off the interface thread, right after its click, are not lost
// to the busy core, sent as the keyboard sends them to whatever has the focus: Ctrl+Q asks about the step
// the work is making (the window hears of the change only after the work) and Cancel keeps the window; the
// Ctrl+Z pressed before it takes the denoise step back once the work ends.
TEST_F(EndToEnd, CtrlZAndCtrlQPressedWhileADenoiseRendersAreCarriedOut)
{
    ASSERT_TRUE(UsePngPhoto(NoisyStepPhoto(), QStringLiteral("noisy.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto preset = [&](const QString& name) { return DenoisePreset(*window, name); };
    const auto press = [&](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, key, Qt::ControlModifier);
    };
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto position = [&] { return DrawerOf(*window)->GetCurrentPosition(); };
    int before = -1;

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Illuminated Room",
        [&] { return preset(QStringLiteral("Illuminated Room")) != nullptr; },
        [&] {
            before = position();
            Click(preset(QStringLiteral("Illuminated Room")), "Illuminated Room");
            // The click returns with the work started; nothing here lets it end before the keys.
            ASSERT_TRUE(busy());
            press(Qt::Key_Z);
            scenario.Expect(QStringLiteral("Cancel"));
            press(Qt::Key_Q);
        });
    scenario.Add(
        "the denoise step is taken back once the work ended",
        [&] {
            return !busy() && scenario.boxes.size() == 1 && window->isVisible() && position() == before &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { CloseDiscarding(scenario, *window); },
        [&] {
            return std::string(busy() ? "busy" : "idle") + ", boxes " +
                   std::to_string(scenario.boxes.size()) + ", position " + std::to_string(position()) +
                   " of " + std::to_string(before);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    EXPECT_EQ(scenario.boxes, (std::vector<std::string>{unsaved}));
}

// Export clicked while a denoise preset renders is answered at once: the busy cursor shows, no dialog comes
// up over the work, the status bar says that the save waits for it, and the File menu stays on; once the
// work has ended the export dialog opens once and writes the denoised photo.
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
    const auto status = [&] {
        QStatusBar* bar = window->findChild<QStatusBar*>();
        auto* text = bar ? bar->findChild<QLabel*>(SaveAfterWork::WAITING_LABEL) : nullptr;
        return text && text->isVisible() && bar->isVisible() ? text->text() : QString();
    };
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
            EXPECT_EQ(status(), SaveAfterWork::WaitingText());
            EXPECT_TRUE(window->Form().menubar->isEnabled());
            EXPECT_TRUE(window->Form().menuFile->menuAction()->isEnabled());
        });
    scenario.Add(
        "the denoised photo is exported once the work ended",
        [&] { return !written().isEmpty() && !busy() && !QApplication::activeModalWidget(); },
        [&] {
            EXPECT_TRUE(ranAfterTheWork) << "the dialog opened after the work, on its step";
            EXPECT_TRUE(status().isEmpty()) << "the status bar's message went";
            const QImage saved = QImage(written()).convertToFormat(QImage::Format_RGB32);
            EXPECT_LE(FlatAreaDeviation(saved), FlatAreaDeviation(NoisyStepPhoto()) * 2.0 / 3.0);
            CloseDiscarding(scenario, *window);
        },
        [&] { return std::string(busy() ? "busy" : "idle") + ", status " + status().toStdString(); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
}

// A second preset clicked while the first renders is not lost: it shows chosen at once, the first one's
// render stops (or ends) and the second lands after it, the two as one step that one undo takes back.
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
    int before = -1;

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Dusk and Concert",
        [&] { return preset(QStringLiteral("Dusk")) && preset(QStringLiteral("Concert")); },
        [&] {
            before = DrawerOf(*window)->GetCurrentPosition();
            Click(preset(QStringLiteral("Dusk")), "Dusk");
            ASSERT_TRUE(busy());
            Click(preset(QStringLiteral("Concert")), "Concert");
            EXPECT_TRUE(preset(QStringLiteral("Concert"))->isChecked()) << "the click is taken at once";
            EXPECT_FALSE(preset(QStringLiteral("Dusk"))->isChecked());
        });
    scenario.Add(
        "Concert is applied once the work ended",
        [&] {
            return !busy() && preset(QStringLiteral("Concert"))->isChecked() &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] {
            EXPECT_FALSE(preset(QStringLiteral("Dusk"))->isChecked());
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

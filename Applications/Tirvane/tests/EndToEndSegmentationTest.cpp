// The editor end to end: the background removal's automatic segmentation, with generated and real models.
#include "EndToEndSupport.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The automatic segmentation with a generated model that takes bright things for the object: the yellow
// quadrant and the magenta centre become object marks, the rest background marks, as one undoable step that
// leaves the picture as it was.
TEST_F(EndToEnd, SelectsTheObjectAutomaticallyUndoesRedoesAndSaves)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto drawer = [&] { return DrawerOf(*window); };
    const auto marked = [&](int index) { return HasMarks(*window, index); };
    const auto markAt = [&](int x, int y) {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        const SP<Proc::IDataVideo> mask = document ? document->GetSelectionMask(-1) : nullptr;
        return mask ? int(static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0).GetOffsetPtr(0, y)[x]) : -1;
    };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&] {
            // Brighter than half of 255 on average is the object.
            const std::string unavailable = Testing::WriteSegmentationModel(
                RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), 0.5);
            ASSERT_EQ(unavailable, "");
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    AddUnderstandTheGuide(scenario, window);
    scenario.Add(
        "the automatic segmentation can start",
        [&] {
            QAbstractButton* button = panelButton("autoSegmentationButton");
            return button && button->isEnabled();
        },
        [&] { Click(panelButton("autoSegmentationButton"), "AutoSegmentation"); });
    scenario.Add(
        "the object is selected",
        [&] { return marked(1) && marked(2) && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] {
            EXPECT_EQ(markAt(2700, 1700), 1) << "the yellow quadrant is the object";
            EXPECT_EQ(markAt(1500, 1000), 1) << "and the magenta centre";
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 300}, {2700, 300}, {300, 1700}})
                EXPECT_EQ(markAt(x, y), 2) << x << "," << y;
            Undo(*window);
        });
    scenario.Add(
        "the selection is undone",
        [&] { return !marked(1) && !marked(2) && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "redone", [&] { return marked(1) && marked(2) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(3000, 2000));
            const auto colours = QuadrantPhoto::Colours();
            const auto& quadrants = QUADRANT_POINTS;
            for (size_t quadrant = 0; quadrant < 4; ++quadrant)
                EXPECT_TRUE(NearColour(image.pixelColor(quadrants[quadrant]), colours[quadrant])) << quadrant;
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// The segmentation model named by GLIMMORA_SEGMENTATION_MODEL (scripts/get-segmentation-model.sh writes
// one); empty when it names no file.
QString RealSegmentationModel()
{
    const QString named = qEnvironmentVariable("GLIMMORA_SEGMENTATION_MODEL");
    return !named.isEmpty() && QFileInfo(named).isFile() ? QFileInfo(named).absoluteFilePath() : QString();
}

// An 800 x 600 scene and its object's mask (white): a shaded, grainy, striped ellipse on a calmer beige
// ground with soft waves and fine grain. The same pixels on every run.
QImage SegmentationScene(QImage& mask)
{
    const int width = 800;
    const int height = 600;
    const double cx = 400;
    const double cy = 310;
    const double rx = 200;
    const double ry = 150;
    QImage scene(width, height, QImage::Format_RGB32);
    mask = QImage(width, height, QImage::Format_Grayscale8);
    std::uint32_t seed = 12345u;
    const auto grain = [&seed](int amplitude) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 16) % unsigned(2 * amplitude + 1)) - amplitude;
    };
    const auto clamp = [](double value) { return std::clamp(int(std::lround(value)), 0, 255); };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(scene.scanLine(y));
        uchar* inside = mask.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double u = (x - cx) / rx;
            const double v = (y - cy) / ry;
            const double r2 = u * u + v * v;
            inside[x] = r2 <= 1.0 ? 255 : 0;
            if (r2 <= 1.0) {
                // A dome lit from the upper left, with stripes across it and a coarse grain.
                const double z = std::sqrt(1.0 - r2);
                const double light = std::max(0.0, (-0.5 * u - 0.5 * v + 0.7 * z) / 1.0247);
                const double shade = 0.35 + 0.8 * light + 0.08 * std::sin(x * 0.15 + y * 0.05);
                const int noise = grain(18);
                line[x] =
                    qRgb(clamp(200 * shade + noise), clamp(70 * shade + noise), clamp(40 * shade + noise));
            } else {
                // Soft waves and a fine grain over a gentle gradient.
                const double wave = 6.0 * std::sin(x / 41.0) * std::cos(y / 57.0);
                const double base = 175.0 + 20.0 * y / height + wave;
                const int noise = grain(5);
                line[x] = qRgb(clamp(base + noise), clamp(base - 12 + noise), clamp(base - 35 + noise));
            }
        }
    }
    return scene;
}

// The share of the pixels the saved alpha takes for the object (alpha >= 128) and the mask (white) both
// hold, of those either holds.
double ObjectIoU(const QImage& saved, const QImage& mask)
{
    long both = 0;
    long either = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const bool object = qAlpha(saved.pixel(x, y)) >= 128;
            const bool marked = mask.pixelColor(x, y).value() >= 128;
            both += object && marked ? 1 : 0;
            either += object || marked ? 1 : 0;
        }
    return either ? double(both) / double(either) : 0.0;
}

// The whole tool with the real segmentation model, when GLIMMORA_SEGMENTATION_MODEL names it (never in CI):
// AutoSegmentation on a photo, edges, a transparent background, Apply and a saved PNG whose alpha is the
// object. The photo is GLIMMORA_SAMPLE_PHOTO, else a generated scene whose object's mask is known.
TEST_F(EndToEnd, RemovesTheBackgroundWithTheRealSegmentationModelAndSaves)
{
    const QString model = RealSegmentationModel();
    if (model.isEmpty())
        GTEST_SKIP() << "no segmentation model: set GLIMMORA_SEGMENTATION_MODEL to a DeepSegmentor512.dat "
                        "(scripts/get-segmentation-model.sh installs one); nothing is fetched";

    // A PNG keeps the transparency that Save writes over it.
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("scene.png"));
    QImage mask;
    const QString sample = qEnvironmentVariable("GLIMMORA_SAMPLE_PHOTO");
    if (sample.isEmpty()) {
        ASSERT_TRUE(SegmentationScene(mask).save(m_photo));
    } else {
        QImageReader reader(sample);
        reader.setAutoTransform(true);
        const QImage photo = reader.read();
        ASSERT_FALSE(photo.isNull()) << sample.toStdString() << ": " << reader.errorString().toStdString();
        ASSERT_TRUE(photo.convertToFormat(QImage::Format_RGB32).save(m_photo));
    }
    const QSize size = QImage(m_photo).size();

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto marked = [&](int index) { return HasMarks(*window, index); };
    const auto panel = [&]() -> QWidget* {
        QWidget* found = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return found && found->isVisible() ? found : nullptr;
    };
    const auto button = [&](const char* name) -> QAbstractButton* {
        return panel() ? panel()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto page = [&] {
        auto* pages =
            panel() ? panel()->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
        return pages ? pages->currentIndex() : -1;
    };
    const auto background = [&]() -> Proc::Color {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        const auto settings = document ? document->GetSettingsCore(-1).GetBackgroundSettings() : nullptr;
        return settings ? settings->GetColor() : Proc::Color(1, 2, 3, 4);
    };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&] {
            const QString libraries =
                QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
            ASSERT_TRUE(QDir().mkpath(libraries));
            const QString installed = QDir(libraries).filePath(QStringLiteral("DeepSegmentor512.dat"));
            QFile::remove(installed);
            ASSERT_TRUE(QFile::copy(model, installed)) << model.toStdString();
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    AddUnderstandTheGuide(scenario, window);
    scenario.Add(
        "the automatic segmentation can start",
        [&] { return button("autoSegmentationButton") && button("autoSegmentationButton")->isEnabled(); },
        [&] { Click(button("autoSegmentationButton"), "AutoSegmentation"); });
    scenario.Add(
        "the object is selected",
        [&] {
            return marked(1) && marked(2) && button("adjustEdgesBtn") &&
                   button("adjustEdgesBtn")->isEnabled();
        },
        [&] { Click(button("adjustEdgesBtn"), "Adjust edges"); });
    scenario.Add(
        "the edges are adjusted", [&] { return page() == 1; },
        [&] { Click(button("removeBackgroundBtn"), "Remove background"); });
    scenario.Add(
        "the background is removed", [&] { return page() == 2 && RemovesBackground(drawer()); },
        [&] { Click(button("toolButtonTransparent"), "transparency"); });
    scenario.Add(
        "the background is transparent",
        [&] { return RemovesBackground(drawer()) && background() == Proc::Color(255, 255, 255, 0); },
        [&] { Click(button("applyToolButton"), "Apply"); });
    scenario.Add(
        "applied, back at step 1",
        [&] { return page() == 0 && !RemovesBackground(drawer()) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), size);
            ASSERT_TRUE(saved.hasAlphaChannel());
            if (!mask.isNull()) {
                EXPECT_GE(ObjectIoU(saved, mask), 0.9) << "the saved alpha against the object's mask";
            } else {
                bool transparent = false;
                bool opaque = false;
                for (int y = 0; y < saved.height(); ++y)
                    for (int x = 0; x < saved.width(); ++x) {
                        transparent = transparent || qAlpha(saved.pixel(x, y)) == 0;
                        opaque = opaque || qAlpha(saved.pixel(x, y)) == 255;
                    }
                EXPECT_TRUE(transparent && opaque) << "the sample's background is gone, its object kept";
            }
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 9u);
}

// AutoSegmentation used as a user does while it runs: the click returns with the busy cursor and the
// panel's progress showing under a button that is off (a second click starts nothing), the Brush Size
// dragged meanwhile is the document's brush at once and the background brush clicked meanwhile is the
// brush in use; the object found is one undoable step, and no message says that nothing was found. The
// model is installed by install (false: the scenario ends, the test skips).
void AddAutoSegmentationWhileThePanelIsUsed(EndToEndScenario& scenario, MainWindow* const& window,
                                            const std::function<bool()>& install,
                                            const std::function<void()>& found)
{
    const auto panel = [&window]() -> QWidget* {
        QWidget* shown = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return shown && shown->isVisible() ? shown : nullptr;
    };
    const auto button = [panel](const char* name) -> QAbstractButton* {
        return panel() ? panel()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    auto steps = std::make_shared<unsigned>(0);
    scenario.Add(
        "the photo is open", [&window] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&window, install] {
            if (!install()) {
                QCoreApplication::exit(0);
                return;
            }
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    AddUnderstandTheGuide(scenario, window);
    scenario.Add(
        "the automatic segmentation can start",
        [button] {
            return button("autoSegmentationButton") && button("autoSegmentationButton")->isEnabled();
        },
        [&window, panel, button, steps] {
            const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
            ASSERT_TRUE(drawer);
            *steps = drawer->GetStepCount();
            QAbstractButton* start = button("autoSegmentationButton");
            Click(start, "AutoSegmentation");
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            auto* progress = panel()->findChild<QWidget*>(QStringLiteral("autoSegmentationProgress"));
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->isVisible()) << "the progress shows at the click";
            EXPECT_FALSE(start->isEnabled()) << "a second click is refused where it shows";
            start->click();
            // The Brush Size dragged meanwhile is the document's brush at once.
            auto* size = panel()->findChild<QWidget*>(QStringLiteral("brushWidget"));
            auto* slider = size ? size->findChild<QSlider*>() : nullptr;
            ASSERT_NE(slider, nullptr);
            const std::uint32_t before = drawer->GetBrush()->GetSize();
            slider->setValue(slider->value() + (slider->maximum() - slider->value()) / 2);
            EXPECT_NE(drawer->GetBrush()->GetSize(), before) << "the brush size waits for the search";
            Click(button("brushBackgroundButton"), "background brush");
            EXPECT_TRUE(button("brushBackgroundButton")->isChecked());
        });
    scenario.Add(
        "the object is selected",
        [&window, button] {
            return HasMarks(*window, 1) && HasMarks(*window, 2) && !QApplication::overrideCursor() &&
                   button("autoSegmentationButton") && button("autoSegmentationButton")->isEnabled() &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&window, panel, steps, found] {
            EXPECT_EQ(DrawerOf(*window)->GetStepCount(), *steps + 1) << "one search, one step";
            EXPECT_FALSE(
                panel()->findChild<QWidget*>(QStringLiteral("autoSegmentationProgress"))->isVisible());
            found();
            Undo(*window);
        });
    scenario.Add(
        "the selection is undone", [&window] { return !HasMarks(*window, 1) && !HasMarks(*window, 2); },
        [] { QCoreApplication::exit(0); });
}

TEST_F(EndToEnd, WhileAutoSegmentationRunsThePanelAnswersAndShowsItsProgress)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddAutoSegmentationWhileThePanelIsUsed(
        scenario, window,
        [] {
            // Brighter than half of 255 on average is the object: the yellow quadrant and the centre.
            return Testing::WriteSegmentationModel(
                       RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), 0.5)
                .empty();
        },
        [&] {
            const SP<Proc::IDataVideo> mask = DrawerOf(*window)->GetSelectionMask(-1);
            ASSERT_TRUE(mask);
            EXPECT_EQ(static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0).GetOffsetPtr(0, 1700)[2700], 1);
        });
    EXPECT_EQ(RunOnThePhoto(scenario, window), 5u);
}

// With the real model (GLIMMORA_SEGMENTATION_MODEL; never in CI) on a 24-megapixel photo: the scene of
// the real model's scenario at 6000 x 4000, its object found where its mask says.
TEST_F(EndToEnd, AutoSegmentationWithTheRealModelFindsTheObjectOfA24MegapixelPhoto)
{
    const QString model = RealSegmentationModel();
    if (model.isEmpty())
        GTEST_SKIP() << "no segmentation model: set GLIMMORA_SEGMENTATION_MODEL to a DeepSegmentor512.dat "
                        "(scripts/get-segmentation-model.sh installs one); nothing is fetched";
    QImage mask;
    const QSize size(6000, 4000);
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("scene.jpg"));
    ASSERT_TRUE(SegmentationScene(mask)
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(m_photo, "JPEG", 92));
    mask = mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               .convertToFormat(QImage::Format_Grayscale8);

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddAutoSegmentationWhileThePanelIsUsed(
        scenario, window,
        [model] {
            const QString libraries =
                QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
            const QString installed = QDir(libraries).filePath(QStringLiteral("DeepSegmentor512.dat"));
            QFile::remove(installed);
            return QDir().mkpath(libraries) && QFile::copy(model, installed);
        },
        [&] {
            const SP<Proc::IDataVideo> selection = DrawerOf(*window)->GetSelectionMask(-1);
            ASSERT_TRUE(selection);
            const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*selection).GetPlane(0);
            long both = 0;
            long either = 0;
            for (int y = 0; y < size.height(); y += 8) {
                const std::uint8_t* marks = plane.GetOffsetPtr(0, std::uint32_t(y));
                const uchar* inside = mask.constScanLine(y);
                for (int x = 0; x < size.width(); x += 8) {
                    const bool object = marks[x] == 1;
                    const bool marked = inside[x] >= 128;
                    both += object && marked ? 1 : 0;
                    either += object || marked ? 1 : 0;
                }
            }
            EXPECT_GE(either ? double(both) / double(either) : 0.0, 0.9)
                << "the object found against its mask";
        });
    EXPECT_EQ(RunOnThePhoto(scenario, window), 5u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor

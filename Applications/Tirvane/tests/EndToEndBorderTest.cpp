// The editor end to end: the border tool and the borders' transparency in saved files.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The saved photo: 60 pixels of the border's colour around the four quadrants.
void ExpectFramedPhoto(const QImage& image)
{
    const auto colours = QuadrantPhoto::Colours();
    ASSERT_EQ(image.size(), QSize(3120, 2120));
    for (const QPoint at : {QPoint(2, 1000), QPoint(57, 1000), QPoint(3117, 1000), QPoint(1500, 2),
                            QPoint(1500, 2117), QPoint(2, 2), QPoint(3117, 2117)}) {
        const QColor seen = image.pixelColor(at);
        EXPECT_TRUE(NearColour(seen, BORDER_COLOUR)) << at.x() << "," << at.y() << ": " << Describe(seen);
    }
    const QPoint quadrants[] = {{300, 300}, {2820, 300}, {300, 1820}, {2820, 1820}};
    for (size_t quadrant = 0; quadrant < 4; ++quadrant) {
        const QColor seen = image.pixelColor(quadrants[quadrant]);
        EXPECT_TRUE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
    }
}

TEST_F(EndToEnd, FramesThePhotoWithABorderUndoesRedoesAndSaves)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddSimpleBorder(scenario, window);
    AddApplyAndUndoBorder(scenario, window, [&] { return BorderShown(*window); });
    scenario.Add(
        "the frame undone",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "the frame redone",
        [&] { return ImageSizeOf(*window) == QSize(3120, 2120) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the frame is saved", [&] { return Saved(*window); },
        [&] {
            ExpectFramedPhoto(SavedPhoto());
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

TEST_F(EndToEnd, SavingAShownBorderFramesThePhotoFirst)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddSimpleBorder(scenario, window);
    scenario.Add(
        "the border is shown", [&] { return BorderShown(*window) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the frame is saved", [&] { return Saved(*window) && ImageSizeOf(*window) == QSize(3120, 2120); },
        [&] {
            ExpectFramedPhoto(SavedPhoto());
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
}

// Points inside the picture's transparent holes, each with transparent pixels around it (so that a
// lossy file's blur at the hole's edge does not reach it); at most one in every band of the scan.
std::vector<QPoint> HolesOf(const QImage& picture)
{
    std::vector<QPoint> holes;
    const auto clear = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (qAlpha(picture.pixel(x + dx, y + dy)) != 0)
                    return false;
        return true;
    };
    for (int y = 3; y + 3 < picture.height(); y += 7) {
        for (int x = 3; x + 3 < picture.width(); x += 7) {
            if (clear(x, y)) {
                holes.push_back({x, y});
                x += 200;
            }
        }
    }
    return holes;
}

// A file written for a format without transparency shows white in every hole; one with transparency keeps
// the holes clear.
void ExpectHoles(const QString& path, const std::vector<QPoint>& holes, bool clear)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.hasAlphaChannel(), clear) << path.toStdString();
    for (const QPoint& at : holes) {
        const QColor seen = image.pixelColor(at);
        if (clear)
            EXPECT_EQ(seen.alpha(), 0) << path.toStdString() << " " << at.x() << "," << at.y();
        else  // a JPEG's colours bleed a little into a hole beside the cyan frame
            EXPECT_GE(std::min({seen.red(), seen.green(), seen.blue()}), 232)
                << path.toStdString() << " " << at.x() << "," << at.y() << ": " << Describe(seen);
    }
}

// A stamp border's transparent holes stay in the photo through saves and exports: a file of a format
// without transparency (JPEG over the opened file, BMP) gets white holes after the warning, and the
// document, its one-step history and the PNG and TIFF copies made afterwards keep them clear.
TEST_F(EndToEnd, SavingWithoutTransparencyWhitensOnlyTheFile)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const QDir home(m_home.path());
    QImage stamped;
    std::vector<QPoint> holes;
    int beforeTheBorder = -1;
    const auto position = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? drawer->GetCurrentPosition() : -1;
    };
    const auto frame = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) : QImage();
    };
    const auto keepsItsHoles = [&] {
        const QImage now = frame();
        for (const QPoint& at : holes)
            EXPECT_EQ(qAlpha(now.pixel(at)), 0) << "the document at " << at.x() << "," << at.y();
        EXPECT_TRUE(now == stamped) << "the document as framed";
    };
    const auto saveAs = [&](const QString& name, const std::string& format) {
        SaveAs(scenario, *window, home.filePath(name), format);
    };
    const auto written = [&](const char* name) {
        return Saved(*window) && QFileInfo::exists(home.filePath(name));
    };

    AddOpenTool(scenario, window, "border", "border tool");
    scenario.Add(
        "the border panel shows",
        [&] {
            QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
            return panel && panel->isVisible();
        },
        [&] {
            QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
            ASSERT_TRUE(QMetaObject::invokeMethod(panel, "setBorder", Qt::DirectConnection,
                                                  Q_ARG(DovizIded::BorderInfo, StampBorder()),
                                                  Q_ARG(bool, true)));
        });
    scenario.Add(
        "the stamp border is shown", [&] { return BorderShown(*window); },
        [&] {
            beforeTheBorder = position();
            auto* ask = new QAction(window);
            Util::ObjectsConnector::registerEmitter(QStringLiteral("APPLY_BORDER"), ask, "2triggered(bool)",
                                                    false);
            ask->trigger();
        });
    scenario.Add(
        "framed with holes",
        [&] {
            return ImageSizeOf(*window).width() > 3000 &&
                   EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] {
            stamped = frame();
            holes = HolesOf(stamped);
            ASSERT_GE(holes.size(), 8u) << "the perforations are transparent";
            scenario.Expect(QStringLiteral("Yes"));
            scenario.Expect(QStringLiteral("Continue"));
            Trigger(window->Form().actionSave, "Save");
        });
    scenario.Add(
        "saved over the photo as JPEG", [&] { return Saved(*window); },
        [&] {
            ASSERT_EQ(scenario.boxes.size(), 2u);
            EXPECT_NE(scenario.boxes[1].find("white background"), std::string::npos) << scenario.boxes[1];
            ExpectHoles(m_photo, holes, false);
            keepsItsHoles();
            scenario.Expect(QStringLiteral("Continue"));
            saveAs(QStringLiteral("stamp.bmp"), RudidUtil::FormatHelper::FORMAT_BMP);
        });
    scenario.Add(
        "exported as BMP", [&] { return written("stamp.bmp"); },
        [&] {
            ASSERT_EQ(scenario.boxes.size(), 3u);
            EXPECT_NE(scenario.boxes[2].find("BMP format"), std::string::npos) << scenario.boxes[2];
            ExpectHoles(home.filePath(QStringLiteral("stamp.bmp")), holes, false);
            keepsItsHoles();
            saveAs(QStringLiteral("stamp.png"), RudidUtil::FormatHelper::FORMAT_PNG);
        });
    scenario.Add(
        "exported as PNG", [&] { return written("stamp.png"); },
        [&] {
            EXPECT_EQ(scenario.boxes.size(), 3u) << "no warning for a format with transparency";
            ExpectHoles(home.filePath(QStringLiteral("stamp.png")), holes, true);
            Undo(*window);
        });
    scenario.Add(
        "one undo takes the border back",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] {
            EXPECT_EQ(position(), beforeTheBorder) << "no step was added by a save";
            Redo(*window);
        });
    scenario.Add(
        "redone with its holes",
        [&] { return ImageSizeOf(*window) == stamped.size() && window->Form().actionSave_as->isEnabled(); },
        [&] {
            keepsItsHoles();
            saveAs(QStringLiteral("stamp.tif"), RudidUtil::FormatHelper::FORMAT_TIFF);
        });
    scenario.Add(
        "exported as TIFF", [&] { return written("stamp.tif"); },
        [&] {
            ExpectHoles(home.filePath(QStringLiteral("stamp.tif")), holes, true);
            keepsItsHoles();
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// The fitted view shows a previewed border whole, around the photo in the middle; undoing the apply
// brings the preview back, and undoing the choice leaves the photo alone, each shown at once.
TEST_F(EndToEnd, ShowsAPreviewedBorderWholeAndUndoesItStepByStep)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    // The border's reach (W = 60 around the 3000 x 2000 photo) lies in the viewport.
    const auto wholeFrameShown = [&] {
        const QRect reach = view()->mapFromScene(QRectF(-60, -60, 3120, 2120)).boundingRect();
        return view()->viewport()->rect().adjusted(-1, -1, 1, 1).contains(reach);
    };
    // The colour the view shows left of the photo, in the border's band.
    const auto leftOfThePhoto = [&] {
        const QPoint at = view()->mapFromScene(QPointF(-30, 1000));
        return view()->viewport()->grab().toImage().pixelColor(at);
    };
    AddSimpleBorder(scenario, window);
    AddApplyAndUndoBorder(scenario, window, [&] {
        return BorderShown(*window) && wholeFrameShown() && NearColour(leftOfThePhoto(), BORDER_COLOUR);
    });
    scenario.Add(
        "the preview is back",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) && BorderShown(*window) && wholeFrameShown() &&
                   NearColour(leftOfThePhoto(), BORDER_COLOUR);
        },
        [&] { Undo(*window); });
    scenario.Add(
        "the photo alone",
        [&] {
            // The document back at the photo as opened too, which a close then finds unchanged.
            return ImageSizeOf(*window) == QSize(3000, 2000) && !BorderShown(*window) &&
                   EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   DrawerOf(*window)->GetCurrentPosition() == 0;
        },
        [&] {
            EXPECT_FALSE(NearColour(leftOfThePhoto(), BORDER_COLOUR)) << Describe(leftOfThePhoto());
            const std::vector<QColor> seen = ViewShot(*view()).Quadrants();
            const auto colours = QuadrantPhoto::Colours();
            for (size_t quadrant = 0; quadrant < 4; ++quadrant)
                EXPECT_TRUE(NearColour(seen[quadrant], colours[quadrant]))
                    << quadrant << ": " << Describe(seen[quadrant]);
            EXPECT_FALSE(window->GetWorkspaceController(false)->HasChanged())
                << "back at the photo as opened";
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor

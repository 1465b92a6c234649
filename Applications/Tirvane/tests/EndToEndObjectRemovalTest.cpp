// The editor end to end: the object removal tool and the fills it makes.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// Object removal and then rotate on a generated photo: the dark square brushed and erased as one step that
// undo and redo take back and forth, saved; then a quarter turn (the erasing used the marks up: leaving the
// tool asks nothing), undone and redone, saved: the photo stands upright with the erased place turned with
// it.
TEST_F(EndToEnd, ErasesAnObjectThenTurnsThePhotoUndoesRedoesAndSaves)
{
    const QRect square(595, 395, 10, 10);
    ASSERT_TRUE(UsePngPhoto(Testing::SquarePhoto(1200, 800, square), QStringLiteral("square.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto panelButton = [&](const char* panelName, const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QString::fromLatin1(panelName));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    const auto eraseButton = [&](const char* name) { return panelButton("EraseObjectToolsWidget", name); };
    const auto rotateButton = [&](const char* name) { return panelButton("RotateToolsWidget", name); };
    const auto shownPicture = [&] { return CurrentPictureRgb32(*window); };
    const auto squareErased = [&] { return Testing::RingDifference(shownPicture(), square, 6) <= 10; };

    AddOpenTool(scenario, window, "objectErase", "object removal tool");
    scenario.Add(
        "the object removal panel shows the brush", [&] { return EraseBrushChosen(*window); },
        [&] {
            DragOverPhoto(ViewOf(*window), {0.49, 0.5}, {0.51, 0.5});
        });
    scenario.Add(
        "the square is marked", [&] { return EraseStartEnabled(*window); },
        [&] {
            Click(eraseButton("startButton"), "Start Erasing");
            // The fill renders off the interface thread: the click returns under the busy cursor.
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        });
    scenario.Add(
        "the square is erased as one step",
        [&] {
            return !QApplication::overrideCursor() && squareErased() &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "undone, the square is back",
        [&] { return !squareErased() && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "redone", [&] { return squareErased() && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the erased photo is saved",
        [&] { return Saved(*window) && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(1200, 800));
            EXPECT_LE(Testing::RingDifference(saved, square, 6), 10);
            Click(ToolButton(*window, "rotate"), "rotate tool");
        });
    scenario.Add(
        "the rotate panel is shown", [&] { return rotateButton("rotateRightButton") != nullptr; },
        [&] { Click(rotateButton("rotateRightButton"), "Rotate Clockwise"); });
    UndoRedoSave turn;
    turn.applied = "the photo is turned as one step";
    turn.undone = "undone, the photo lies again";
    turn.saved = "the turned photo is saved";
    turn.appliedShows = [&] { return shownPicture().size() == QSize(800, 1200); };
    turn.undoneShows = [&] { return shownPicture().size() == QSize(1200, 800); };
    turn.redoneShows = turn.appliedShows;
    turn.check = [&] {
        const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), QSize(800, 1200));
        // A clockwise quarter turn takes (x, y) to (height - 1 - y, x).
        const QRect turned(800 - square.bottom() - 1, square.left(), square.height(), square.width());
        EXPECT_LE(Testing::RingDifference(saved, turned, 6), 10);
        // The gradient runs from top to bottom now: the left end of the photo is at the top.
        EXPECT_GT(qRed(saved.pixel(400, 5)), qRed(saved.pixel(400, 1194)));
    };
    AddUndoRedoSave(scenario, window, turn);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 12u);
}

// A broad object erased from a striped photo (a yellow sun over vertical bands) is filled with the bands
// carried on through it, not with streaks that meet in straight seams, and the saved photo has that fill.
TEST_F(EndToEnd, ErasesABroadObjectAndTheSavedFillCarriesTheStripesThrough)
{
    const QSize size(1200, 800);
    const QPoint centre(600, 400);
    const int sunRadius = 24;
    const auto band = [](int x) { return (x / 8) % 2 ? qRgb(40, 90, 200) : qRgb(200, 60, 40); };
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int dx = x - centre.x();
            const int dy = y - centre.y();
            photo.setPixel(x, y, dx * dx + dy * dy <= sunRadius * sunRadius ? qRgb(250, 220, 30) : band(x));
        }
    ASSERT_TRUE(UsePngPhoto(photo, QStringLiteral("sun.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    // How far the pixels of the sun's disc lie from the bands behind it, on average per channel, and
    // whether any of them is still yellow.
    struct Fill
    {
        double offBands = 255.0;
        bool yellowLeft = true;
    };
    const auto fillOf = [&](const QImage& picture) {
        Fill fill;
        if (picture.size() != size)
            return fill;
        double sum = 0.0;
        int count = 0;
        fill.yellowLeft = false;
        for (int y = centre.y() - sunRadius; y <= centre.y() + sunRadius; ++y)
            for (int x = centre.x() - sunRadius; x <= centre.x() + sunRadius; ++x) {
                const int dx = x - centre.x();
                const int dy = y - centre.y();
                if (dx * dx + dy * dy > sunRadius * sunRadius)
                    continue;
                const QRgb got = picture.pixel(x, y);
                const QRgb want = band(x);
                fill.yellowLeft =
                    fill.yellowLeft || (qRed(got) > 220 && qGreen(got) > 190 && qBlue(got) < 80);
                sum += std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                       std::abs(qBlue(got) - qBlue(want));
                count += 3;
            }
        fill.offBands = sum / count;
        return fill;
    };

    AddOpenTool(scenario, window, "objectErase", "object removal tool");
    scenario.Add(
        "the object removal panel shows the brush", [&] { return EraseBrushChosen(*window); },
        [&] {
            // Brush strokes across the sun, row by row, a little beyond it all round.
            for (int row = -4; row <= 4; ++row) {
                const double y = (centre.y() + row * 8.0) / size.height();
                DragOverPhoto(ViewOf(*window), {(centre.x() - 40.0) / size.width(), y},
                              {(centre.x() + 40.0) / size.width(), y});
            }
        });
    scenario.Add(
        "the sun is marked", [&] { return EraseStartEnabled(*window); },
        [&] { Click(ErasePanelButton(*window, "startButton"), "Start Erasing"); });
    scenario.Add(
        "the sun is erased",
        [&] {
            return !fillOf(CurrentPictureRgb32(*window)).yellowLeft &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the erased photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), size);
            const Fill fill = fillOf(saved);
            EXPECT_FALSE(fill.yellowLeft);
            // The bands go on through the hole: a smeared fill lies about 60 levels off them.
            EXPECT_LE(fill.offBands, 20.0);
            // Away from the marks the photo is as it was.
            EXPECT_EQ(saved.copy(0, 0, 1200, 300), photo.copy(0, 0, 1200, 300));
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 5u);
}

// How a filled hole looks in a photo, measured on its grey: the steepest slope of the grey averaged over
// boxes of 17 pixels (a seam or the hole's outline is a long edge the average keeps, the grain is not)
// and the spread of the grain (the grey less its average over 5 pixels), inside a rectangle and in a ring
// around it (from `near` to `far` pixels outside).
struct HoleLook
{
    double steepestInside = 0.0;
    double steepestAround = 0.0;
    double grainInside = 0.0;
    double grainAround = 0.0;
};

HoleLook LookAtHole(const QImage& photo, const QRect& hole, int near, int far)
{
    const int width = photo.width();
    const int height = photo.height();
    // Sums of the grey over the rectangles from the origin, for box averages.
    std::vector<double> sums(static_cast<size_t>((width + 1) * (height + 1)), 0.0);
    const auto at = [width](int x, int y) { return static_cast<size_t>(y * (width + 1) + x); };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = 0; x < width; ++x)
            sums[at(x + 1, y + 1)] = qGray(row[x]) + sums[at(x, y + 1)] + sums[at(x + 1, y)] - sums[at(x, y)];
    }
    const auto average = [&](int x, int y, int radius) {
        const int left = std::max(0, x - radius);
        const int top = std::max(0, y - radius);
        const int right = std::min(width, x + radius + 1);
        const int bottom = std::min(height, y + radius + 1);
        return (sums[at(right, bottom)] - sums[at(left, bottom)] - sums[at(right, top)] +
                sums[at(left, top)]) /
               ((right - left) * (bottom - top));
    };
    const QRect outer = hole.adjusted(-far, -far, far, far);
    const QRect inner = hole.adjusted(-near, -near, near, near);
    HoleLook look;
    double grain[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    int counts[2] = {0, 0};
    for (int y = std::max(outer.top(), 12); y < std::min(outer.bottom(), height - 12); y += 2) {
        for (int x = std::max(outer.left(), 12); x < std::min(outer.right(), width - 12); x += 2) {
            const bool inside = hole.adjusted(-4, -4, 4, 4).contains(x, y);
            if (!inside && inner.contains(x, y))
                continue;
            const double slope = std::max(std::abs(average(x + 4, y, 8) - average(x - 4, y, 8)),
                                          std::abs(average(x, y + 4, 8) - average(x, y - 4, 8))) /
                                 8.0;
            double& steepest = inside ? look.steepestInside : look.steepestAround;
            steepest = std::max(steepest, slope);
            if (inside && !hole.adjusted(8, 8, -8, -8).contains(x, y))
                continue;
            const double fine = qGray(photo.pixel(x, y)) - average(x, y, 2);
            grain[inside][0] += fine;
            grain[inside][1] += fine * fine;
            ++counts[inside];
        }
    }
    const auto spread = [&](int which) {
        const double mean = grain[which][0] / counts[which];
        return std::sqrt(std::max(0.0, grain[which][1] / counts[which] - mean * mean));
    };
    look.grainInside = counts[1] ? spread(1) : 0.0;
    look.grainAround = counts[0] ? spread(0) : 0.0;
    return look;
}

// A dark object on a photo of a smooth sky with seeded film grain, brushed over and erased: the marks go
// with the fill, so the view shows the fill and not the marks over it; one undo brings back the object and
// its marks, redo the fill; the saved photo has the fill, without seams or an outline and with the sky's
// grain, and is unchanged away from the marks.
TEST_F(EndToEnd, ErasesAnObjectFromAGrainySkyAndShowsTheFillWithoutTheMarks)
{
    const QSize size(2000, 1500);
    const QPoint centre(1000, 750);
    const QSize radii(200, 180);
    const auto inObject = [&](int x, int y) {
        const double dx = double(x - centre.x()) / radii.width();
        const double dy = double(y - centre.y()) / radii.height();
        return dx * dx + dy * dy <= 1.0;
    };
    QImage photo(size, QImage::Format_RGB32);
    std::mt19937 random(5);
    std::normal_distribution<double> grain(0.0, 3.0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double g = grain(random);
            const auto channel = [g](double value) {
                return std::clamp(int(std::lround(value + g)), 0, 255);
            };
            photo.setPixel(x, y,
                           inObject(x, y) ? qRgb(35, 30, 30)
                                          : qRgb(channel(60 - 0.03 * x + 0.02 * y), channel(130 - 0.04 * y),
                                                 channel(200 - 0.05 * y + 0.01 * x)));
        }
    ASSERT_TRUE(UsePngPhoto(photo, QStringLiteral("sky.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto objectLeft = [&](const QImage& picture) {
        if (picture.size() != size)
            return true;
        for (int y = centre.y() - radii.height(); y <= centre.y() + radii.height(); y += 3)
            for (int x = centre.x() - radii.width(); x <= centre.x() + radii.width(); x += 3)
                if (inObject(x, y) && qGreen(picture.pixel(x, y)) < 60)
                    return true;
        return false;
    };
    // The object removal's brush marks with the index 2.
    const auto marked = [&] { return HasMarks(*window, 2); };
    // Points of the marked area, as fractions of the photo: in the object and in the sky around it.
    const std::vector<QPointF> markedPoints = {{0.5, 0.5},   {0.45, 0.47}, {0.395, 0.5},
                                               {0.605, 0.5}, {0.5, 0.373}, {0.5, 0.627}};
    // Whether the view shows the document's picture over the marked area: no marks laid over it.
    const auto viewShowsThePicture = [&] {
        const ViewShot shot(*ViewOf(*window));
        const QImage picture = CurrentPictureRgb32(*window);
        if (picture.size() != size)
            return false;
        for (const QPointF& point : markedPoints) {
            const QColor shown = shot.At(point.x(), point.y());
            const QColor actual =
                picture.pixelColor(int(point.x() * size.width()), int(point.y() * size.height()));
            if (!shown.isValid() || std::abs(shown.red() - actual.red()) > 16 ||
                std::abs(shown.green() - actual.green()) > 16 || std::abs(shown.blue() - actual.blue()) > 16)
                return false;
        }
        return true;
    };
    // The marked area, kept once marked.
    QRect hole;

    AddOpenTool(scenario, window, "objectErase", "object removal tool");
    scenario.Add(
        "the object removal panel shows the brush", [&] { return EraseBrushChosen(*window); },
        [&] {
            // Brush strokes across the object, row by row, a little beyond it all round.
            for (int row = centre.y() - radii.height() - 10; row <= centre.y() + radii.height() + 10;
                 row += 20) {
                const double y = double(row) / size.height();
                DragOverPhoto(ViewOf(*window), {double(centre.x() - radii.width() - 20) / size.width(), y},
                              {double(centre.x() + radii.width() + 20) / size.width(), y});
            }
        });
    scenario.Add(
        "the object is marked", [&] { return EraseStartEnabled(*window); },
        [&] {
            const SP<Proc::IDataVideo> mask = DrawerOf(*window)->GetSelectionMask(-1);
            ASSERT_TRUE(mask);
            const Proc::ConstPlane marks = mask->GetPlane(0);
            int left = size.width(), top = size.height(), right = -1, bottom = -1;
            for (int y = 0; y < size.height(); ++y) {
                const std::uint8_t* row = marks.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                for (int x = 0; x < size.width(); ++x) {
                    if (inObject(x, y)) {
                        ASSERT_NE(row[x], 0) << "the object is not wholly marked at " << x << ", " << y;
                    }
                    if (row[x] == 0)
                        continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            hole = QRect(QPoint(left, top), QPoint(right, bottom));
            // The marks lie over the object in the view.
            EXPECT_FALSE(viewShowsThePicture());
            Click(ErasePanelButton(*window, "startButton"), "Start Erasing");
        });
    scenario.Add(
        "the object is erased and its marks are gone",
        [&] {
            return !QApplication::overrideCursor() && !objectLeft(CurrentPictureRgb32(*window)) &&
                   !marked() && viewShowsThePicture() && EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] {
            QAbstractButton* start = ErasePanelButton(*window, "startButton");
            EXPECT_TRUE(start && !start->isEnabled()) << "nothing is left to erase";
            Undo(*window);
        });
    scenario.Add(
        "undone, the object and its marks are back",
        [&] {
            return objectLeft(CurrentPictureRgb32(*window)) && marked() && !viewShowsThePicture() &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "redone, the fill shows without the marks",
        [&] {
            return !objectLeft(CurrentPictureRgb32(*window)) && !marked() && viewShowsThePicture() &&
                   window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the erased photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), size);
            EXPECT_FALSE(objectLeft(saved));
            const HoleLook look = LookAtHole(saved, hole, 20, 100);
            EXPECT_LE(look.steepestInside, 1.25 * look.steepestAround) << "a seam or the outline shows";
            EXPECT_LE(look.grainInside, 2.0 * look.grainAround);
            EXPECT_GE(look.grainInside, 0.5 * look.grainAround) << "the grain is gone";
            // Away from the marks the photo is as it was.
            const QRect away = hole.adjusted(-40, -40, 40, 40);
            EXPECT_EQ(saved.copy(0, 0, size.width(), away.top()), photo.copy(0, 0, size.width(), away.top()));
            EXPECT_EQ(saved.copy(0, away.bottom(), size.width(), size.height() - away.bottom()),
                      photo.copy(0, away.bottom(), size.width(), size.height() - away.bottom()));
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor

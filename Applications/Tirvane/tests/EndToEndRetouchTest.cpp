// The editor end to end: the retouch brushes and items.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The picture with film grain of the given standard deviation on its colours, drawn from a seeded
// generator.
QImage WithGrain(const QImage& picture, double deviation)
{
    QImage grainy = picture.convertToFormat(QImage::Format_RGB32);
    cv::Mat pixels(grainy.height(), grainy.width(), CV_8UC4, grainy.bits(),
                   static_cast<std::size_t>(grainy.bytesPerLine()));
    cv::Mat noise(pixels.size(), CV_16SC4);
    cv::RNG generator(17);
    generator.fill(noise, cv::RNG::NORMAL, cv::Scalar::all(0),
                   cv::Scalar(deviation, deviation, deviation, 0));
    cv::Mat sum;
    cv::add(pixels, noise, sum, cv::noArray(), CV_8UC4);
    sum.copyTo(pixels);
    return grainy;
}

// The mean colour of an area of a picture and the standard deviation of its colours around it (over the
// three channels).
struct AreaColour
{
    double mean[3] = {0.0, 0.0, 0.0};
    double deviation = 0.0;
};

AreaColour ColourOf(const QImage& picture, const QRect& area)
{
    cv::Mat pixels(area.height(), area.width(), CV_8UC3);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor seen = picture.pixelColor(area.x() + x, area.y() + y);
            pixels.at<cv::Vec3b>(y, x) =
                cv::Vec3b(static_cast<std::uint8_t>(seen.red()), static_cast<std::uint8_t>(seen.green()),
                          static_cast<std::uint8_t>(seen.blue()));
        }
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(pixels, mean, deviation);
    AreaColour colour;
    for (int c = 0; c < 3; ++c)
        colour.mean[c] = mean[c];
    colour.deviation = (deviation[0] + deviation[1] + deviation[2]) / 3.0;
    return colour;
}

// The skin brush smooths what it is drawn over and keeps the edges in it: a stroke across the border
// between the upper quadrants of a grainy photo takes a third of the grain away on either side, keeps
// both colours and leaves the border between them sharp. Undo takes the stroke back and redo brings it
// again, and the applied retouch is what the saved file shows.
TEST_F(EndToEnd, SmoothsSkinWithTheRetouchBrushUndoesRedoesAppliesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    const QImage photo = WithGrain(QuadrantPhoto::Upright(), 6.0);
    ASSERT_TRUE(UsePngPhoto(photo, QStringLiteral("grainy.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    // A brush stroke between two points of the photo, in its pixels, as the mouse makes it.
    const auto stroke = [&](QPointF from, QPointF to) { DragOverThePhoto(ViewOf(*window), from, to); };
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto frame = [&](bool unedited) {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        if (!document)
            return QImage();
        return Util::ImageUtils::FrameToImage(unedited ? document->GetUneditedFrame()
                                                       : document->GetCurrentFrame());
    };
    // The view along the stroke, across the border of the two upper colours.
    const auto shown = [&] {
        const ViewShot shot(*ViewOf(*window));
        std::vector<QColor> colours;
        for (int x = 1300; x <= 1700; x += 20)
            colours.push_back(shot.At(x / 3000.0, 0.25));
        return colours;
    };
    SettledView settled(shown);
    std::vector<QColor> shownBefore;
    std::vector<QColor> shownApplied;
    QImage applied;

    AddOpenTool(scenario, window, "retouch", "retouch tool");
    scenario.Add(
        "the item list shows skin", [&] { return RetouchButtonUsable(*window, "skin"); },
        [&] { Click(RetouchButton(*window, "skin"), "skin"); });
    scenario.Add(
        "the skin page is open",
        [&] {
            QAbstractButton* brush = RetouchButton(*window, "retouch_skin_smooth_brush");
            return brush && brush->isVisible() && brush->isChecked() &&
                   RetouchButtonUsable(*window, "backButton") && settled();
        },
        [&] {
            shownBefore = settled.last;
            EXPECT_FALSE(RetouchButtonUsable(*window, "applyBtn")) << "nothing to apply yet";
            stroke({1350, 500}, {1650, 500});
        });
    scenario.Add(
        "the stroke is one step",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   RetouchButtonUsable(*window, "applyBtn");
        },
        [&] { Undo(*window); });
    scenario.Add(
        "the stroke undone", [&] { return EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "the stroke redone",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   !EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   RetouchButtonUsable(*window, "applyBtn");
        },
        [&] {
            EXPECT_TRUE(RetouchButtonUsable(*window, "resetBtn"));
            Click(RetouchButton(*window, "applyBtn"), "Apply");
        });
    scenario.Add(
        "applied", [&] { return !RetouchButtonUsable(*window, "applyBtn") && settled(); },
        [&] {
            EXPECT_NE(settled.last, shownBefore) << "the view shows the smoothing";
            shownApplied = settled.last;
            applied = frame(false);
            Undo(*window);
        });
    // The apply changes no pixel of its own: one undo takes the smoothing back with it.
    scenario.Add(
        "one undo after Apply shows the photo as it was",
        [&] {
            return EditEnabled(*window, QStringLiteral("Redo changes")) && shown() == shownBefore &&
                   frame(false) == frame(true);
        },
        [&] { Redo(*window); });
    scenario.Add(
        "one redo brings the smoothing back",
        [&] {
            return !EditEnabled(*window, QStringLiteral("Redo changes")) && shown() == shownApplied &&
                   frame(false) == applied && window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the retouched photo is saved", [&] { return Saved(*window); },
        [&] {
            QImageReader reader(m_photo);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            ASSERT_EQ(image.size(), QSize(3000, 2000));
            // Under the stroke each upper colour keeps its tone and loses a third of its grain...
            for (const QRect& area : {QRect(1380, 495, 90, 10), QRect(1530, 495, 90, 10)}) {
                SCOPED_TRACE(area.x());
                const AreaColour before = ColourOf(photo, area);
                const AreaColour after = ColourOf(image, area);
                for (int c = 0; c < 3; ++c)
                    EXPECT_LE(std::abs(after.mean[c] - before.mean[c]), 4.0) << "channel " << c;
                EXPECT_LE(after.deviation, before.deviation * 2.0 / 3.0);
            }
            // ...and the border between them stays sharp: the colours meet within a few pixels.
            for (const auto& [area, colour] : {std::pair(QRect(1492, 495, 5, 10), colours[0]),
                                               std::pair(QRect(1504, 495, 5, 10), colours[1])}) {
                const AreaColour seen = ColourOf(image, area);
                const QColor mean(qRound(seen.mean[0]), qRound(seen.mean[1]), qRound(seen.mean[2]));
                EXPECT_TRUE(NearColour(mean, colour)) << area.x() << ": " << Describe(mean);
            }
            // Away from the stroke the photo is as it was.
            for (const QPoint& at :
                 {QPoint(300, 300), QPoint(2700, 300), QPoint(1494, 1500), QPoint(1506, 1500)})
                EXPECT_EQ(image.pixel(at), photo.pixel(at)) << at.x() << ", " << at.y();
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// The skin photo of the retouch items: 900 x 600 of flat skin with three dark spots of 14 pixels across
// the middle row and dark lines 3 pixels high across the upper and the lower quarter.
const QColor RETOUCH_SKIN(222, 178, 150);
const QColor RETOUCH_MARK(95, 55, 45);
const QPoint RETOUCH_SPOTS[] = {{225, 300}, {450, 300}, {675, 300}};
constexpr int RETOUCH_UPPER_LINE = 150;
constexpr int RETOUCH_LOWER_LINE = 450;

QImage RetouchSkinPhoto()
{
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(RETOUCH_SKIN);
    QPainter painter(&image);
    for (const QPoint& spot : RETOUCH_SPOTS)
        painter.fillRect(spot.x() - 7, spot.y() - 7, 14, 14, RETOUCH_MARK);
    for (const int line : {RETOUCH_UPPER_LINE, RETOUCH_LOWER_LINE})
        painter.fillRect(100, line - 1, 701, 3, RETOUCH_MARK);
    return image;
}

// One retouch item used as a user does: its strokes (a stroke of one point is a click) over the skin
// photo, in its pixels.
struct RetouchItemCase
{
    const char* item;
    // The paint mode the page opens with.
    const char* mode;
    std::vector<std::vector<QPointF>> strokes;
    // How far from a stroke, in brush sizes, the item may change pixels (the reshape finger pushes the
    // picture over a whole brush size around the drag).
    double reach = 0.5;
    // What the item must have done, on the painted frame.
    std::function<void(const QImage&)> check;
    // The face items: no strokes, a click on the intensity button paints the face found on the drawn-face
    // photo with the stand-in landmark model, and only pixels inside this area may change.
    QRect face;
    // Whether the skin photo has film grain.
    bool grainy = false;
};

// The drawn-face photo of the face items: 900 x 600, grey with a drawn face centred in it.
const QPointF RETOUCH_FACE_CENTRE(450, 300);
constexpr float RETOUCH_FACE_SCALE = 1.2f;

QImage RetouchFacePhoto()
{
    const cv::Mat grey = Testing::FacePicture(
        cv::Size(900, 600),
        cv::Point2f(static_cast<float>(RETOUCH_FACE_CENTRE.x()), static_cast<float>(RETOUCH_FACE_CENTRE.y())),
        RETOUCH_FACE_SCALE);
    QImage image(grey.cols, grey.rows, QImage::Format_RGB32);
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x) {
            const int v = grey.at<std::uint8_t>(y, x);
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// Whether a face item's library is at hand: its row offers no download then.
bool FaceLibraryAtHand(const QAbstractButton& item)
{
    QWidget* row = item.parentWidget();
    for (QWidget* control : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != &item && control->isVisibleTo(row))
            return false;
    return true;
}

// How long a face item waits for its library to be found at the start.
constexpr qint64 FACE_LIBRARY_PATIENCE_MS = 10000;

// The face library the face items download: a landmark model learnt from drawn faces, installed and
// listed as complete. Why it could not be, empty when it was.
std::string InstallDrawnFaceModel()
{
    QTemporaryDir made;
    if (!made.isValid())
        return "no folder for the face model";
    const QString path = QDir(made.path()).filePath(QStringLiteral("face.dat"));
    // Learnt once: the program keeps the checksum of the library it first saw for the whole process.
    static const QByteArray model = [&path] {
        Testing::TrainLandmarkModel(path.toStdString());
        QFile learnt(path);
        return learnt.open(QIODevice::ReadOnly) ? learnt.readAll() : QByteArray();
    }();
    QFile file(path);
    if (model.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(model) != model.size())
        return "the face model could not be written";
    file.close();
    return Testing::InstallMadeModels(made.path(), {{"face", "FaceDetectionDLib"}}, true);
}

int LargestChannelDifference(const QColor& a, const QColor& b)
{
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The blemish spots filled from the skin around them, the wrinkle line faded where the brush went.
void ExpectSpotsFilled(const QImage& painted)
{
    for (const QPoint& spot : RETOUCH_SPOTS)
        for (const QPoint& at : {spot, spot + QPoint(-5, -5), spot + QPoint(5, 5)}) {
            const QColor seen = painted.pixelColor(at);
            EXPECT_LE(LargestChannelDifference(seen, RETOUCH_SKIN), 6)
                << at.x() << ", " << at.y() << ": " << Describe(seen) << " is skin again";
        }
}

void ExpectUpperLineFaded(const QImage& painted)
{
    for (int x = 300; x <= 600; x += 25)
        for (int y = RETOUCH_UPPER_LINE - 1; y <= RETOUCH_UPPER_LINE + 1; ++y) {
            const QColor seen = painted.pixelColor(x, y);
            EXPECT_LE(LargestChannelDifference(seen, RETOUCH_SKIN), 12)
                << x << ", " << y << ": " << Describe(seen) << " fades to the skin";
        }
    EXPECT_EQ(painted.pixelColor(150, RETOUCH_UPPER_LINE), RETOUCH_MARK) << "the line beyond the stroke";
}

std::vector<RetouchItemCase> RetouchItemCases()
{
    const std::vector<QPointF> acrossTheLowerLine = {{300, 430}, {600, 470}};
    const auto brush = [&](const char* item, const char* mode) {
        return RetouchItemCase{item, mode, {acrossTheLowerLine}, 0.5, {}};
    };
    std::vector<RetouchItemCase> cases = {
        {"blemish",
         "retouch_blemish_remove",
         {{RETOUCH_SPOTS[0]}, {RETOUCH_SPOTS[1]}, {RETOUCH_SPOTS[2]}},
         0.5,
         ExpectSpotsFilled},
        {"wrinkles",
         "retouch_wrinkles_remove",
         {{{280, RETOUCH_UPPER_LINE}, {620, RETOUCH_UPPER_LINE}}},
         0.5,
         ExpectUpperLineFaded},
        // The skin brush smooths grain and keeps the line: its photo has grain to take away.
        {"skin", "retouch_skin_smooth_brush", {acrossTheLowerLine}, 0.5, {}, {}, true},
        brush("foundation", "retouch_foundation_brush"),
        brush("blusher", "retouch_blusher_brush"),
        brush("eyecolor", "retouch_eyecolor_brush"),
        brush("eyeShadow", "retouch_eyeshadow_brush"),
        brush("mascara", "retouch_mascara_brush"),
        brush("eyebrow", "retouch_eyebrow_brush"),
        brush("lipstick", "retouch_lipstick_brush"),
        brush("teeth", "retouch_teeth_brush"),
        brush("hair", "retouch_hair_brush"),
        {"reshape", "retouch_brush_finger", {{{450, 410}, {450, 490}}}, 1.0, {}},
        {"reshape", "retouch_brush_slim", {{{450, RETOUCH_LOWER_LINE + 6}}}, 0.75, {}},
        {"reshape", "retouch_brush_fat", {{{450, RETOUCH_LOWER_LINE + 6}}}, 0.75, {}},
        {"redeyes", "retouch_redeye_brush", {{RETOUCH_SPOTS[1]}}, 0.5, {}},
        {"glareRemove", "retouch_glare_remove", {{{450, 520}}}, 0.5, {}},
    };
    // The drawn face's oval with a margin around it.
    const QRect face(QPoint(450 - 85 * 6 / 5 - 20, 300 - 110 * 6 / 5 - 20),
                     QPoint(450 + 85 * 6 / 5 + 20, 300 + 110 * 6 / 5 + 20));
    // The face items wait for the face library, whose state the download buttons keep for the whole test
    // process: after other scenarios of the process they are left out or, on a loaded machine, their page
    // did not open. They run when GLIMMORA_E2E_FACE_ITEMS is set, with this scenario alone.
    if (qEnvironmentVariableIsSet("GLIMMORA_E2E_FACE_ITEMS")) {
        cases.push_back({"eyeWidening", "retouch_eye_widening", {}, 0.0, {}, face});
        cases.push_back({"faceShape", "retouch_face_shape", {}, 0.0, {}, face});
    }
    return cases;
}

// Every retouch item that paints with a brush or a click, on a photo made for it: its strokes change
// pixels under the brush and none away from it, each is a step and the item's page stays open, Apply
// keeps the picture, one undo after Apply gives the photo back as it was, a redo brings the work again and
// the saved file is the painted picture.
TEST_F(EndToEnd, EachRetouchItemChangesOnlyThePixelsUnderItsBrushAndKeepsItsPage)
{
    const QString photo = QDir(m_home.path()).filePath(QStringLiteral("skin.png"));
    for (const RetouchItemCase& one : RetouchItemCases()) {
        SCOPED_TRACE(one.mode);
        const bool faceItem = !one.face.isEmpty();
        m_photo = photo;
        const QImage skinPhoto = one.grainy ? WithGrain(RetouchSkinPhoto(), 6.0) : RetouchSkinPhoto();
        ASSERT_TRUE((faceItem ? RetouchFacePhoto() : skinPhoto).save(m_photo));
        std::string unavailable;
        m_beforeWindow = [&] {
            if (faceItem)
                unavailable = InstallDrawnFaceModel();
        };
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const auto drawer = [&] { return DrawerOf(*window); };
        const auto frame = [&] { return CurrentPictureRgb32(*window); };
        // The item's page, not the item list, with the item's paint mode the document paints with (an item
        // of one mode shows no button for it).
        const auto pageOpen = [&] {
            QAbstractButton* item = RetouchButton(*window, one.item);
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            const SP<DovizIded::ISettingsPainter> painter =
                document ? document->GetSettingsPainter() : SP<DovizIded::ISettingsPainter>();
            if (!RetouchButtonUsable(*window, "backButton") || (item && item->isVisible()) || !painter ||
                QString::fromStdString(painter->GetDrawingToolName()).toLower() != QLatin1String(one.mode))
                return false;
            // A face item paints once it has found the face and chosen it.
            const auto* faces = dynamic_cast<const DovizIded::SettingsPainterFace*>(painter.get());
            return !faceItem || (faces && faces->GetActiveFace() == 0);
        };
        const auto position = [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            return document ? document->GetCurrentPosition() : -1;
        };
        const auto state = [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            const SP<DovizIded::ISettingsPainter> painter =
                document ? document->GetSettingsPainter() : SP<DovizIded::ISettingsPainter>();
            const auto* faces = dynamic_cast<const DovizIded::SettingsPainterFace*>(painter.get());
            return "at step " + std::to_string(position()) +
                   (pageOpen() ? ", the page open" : ", the page left") + ", painting " +
                   (painter ? painter->GetDrawingToolName() : std::string("nothing")) +
                   (faces ? ", face " + std::to_string(faces->GetActiveFace()) + " of " +
                                std::to_string(faces->GetFaces().size())
                          : std::string());
        };
        QElapsedTimer libraryWait;
        QImage original;
        QImage painted;
        int start = -1;
        double brushSize = 0.0;
        // A face item's one action: the click that shows its intensity slider paints the face.
        const std::size_t actions = faceItem ? 1 : one.strokes.size();
        const auto paint = [&](std::size_t index) {
            if (faceItem) {
                QWidget* intensity = RetouchButton(*window, "backButton")
                                         ->window()
                                         ->findChild<QWidget*>(QStringLiteral("intensitySliderButton"));
                ASSERT_NE(intensity, nullptr);
                Click(intensity->findChild<QToolButton*>(), "the intensity button");
                return;
            }
            const std::vector<QPointF>& stroke = one.strokes[index];
            const auto fraction = [](const QPointF& pixel) {
                return QPointF(pixel.x() / 900.0, pixel.y() / 600.0);
            };
            DragOverPhoto(ViewOf(*window), fraction(stroke.front()), fraction(stroke.back()));
        };

        AddOpenTool(scenario, window, "retouch", "retouch tool", &unavailable);
        scenario.Add(
            "the item list holds the item",
            [&] {
                QAbstractButton* button = RetouchButton(*window, one.item);
                if (!button || !faceItem)
                    return button != nullptr;
                if (!libraryWait.isValid())
                    libraryWait.start();
                return FaceLibraryAtHand(*button) || libraryWait.elapsed() > FACE_LIBRARY_PATIENCE_MS;
            },
            [&] {
                // The library's state is kept for the whole process: one that an earlier test of this
                // process left failed stays so for the program run here.
                if (faceItem && !FaceLibraryAtHand(*RetouchButton(*window, one.item))) {
                    unavailable = "the face library stays as an earlier test of this process left it";
                    QCoreApplication::exit(0);
                    return;
                }
                Click(RetouchButton(*window, one.item), one.item);
            });
        // An item of several modes opens with its first: another is chosen with its button.
        scenario.Add(
            "the item's page is open",
            [&] {
                QAbstractButton* item = RetouchButton(*window, one.item);
                return RetouchButtonUsable(*window, "backButton") && !(item && item->isVisible()) &&
                       drawer() && drawer()->GetSettingsPainter();
            },
            [&] {
                if (!pageOpen())
                    Click(RetouchButton(*window, one.mode), one.mode);
            },
            state);
        scenario.Add(
            "the item paints in its mode", [&] { return pageOpen() && !frame().isNull(); },
            [&] {
                original = frame();
                ASSERT_EQ(original.size(), QSize(900, 600));
                start = position();
                brushSize = drawer()->GetBrush()->GetSize();
                EXPECT_FALSE(RetouchButtonUsable(*window, "applyBtn")) << "nothing to apply yet";
                paint(0);
            },
            state);
        // Whether the view shows skin where each stroke went, as the repair is made.
        const auto viewShowsSkin = [&] {
            const ViewShot shot(*ViewOf(*window));
            for (const std::vector<QPointF>& stroke : one.strokes) {
                const QPointF middle = (stroke.front() + stroke.back()) / 2.0;
                if (!NearColour(shot.At(middle.x() / 900.0, middle.y() / 600.0), RETOUCH_SKIN))
                    return false;
            }
            return true;
        };
        for (std::size_t index = 1; index <= actions; ++index) {
            const bool last = index == actions;
            scenario.Add(
                "stroke " + std::to_string(index) + " is a step and the page stays",
                [&, index, last] {
                    // The view catches up with the step on a later turn of the loop than the document.
                    return position() == start + static_cast<int>(index) &&
                           RetouchButtonUsable(*window, "applyBtn") && pageOpen() &&
                           EditEnabled(*window, QStringLiteral("Undo changes")) &&
                           (!last || !one.check || viewShowsSkin());
                },
                [&, index, last] {
                    if (!last) {
                        paint(index);
                        return;
                    }
                    painted = frame();
                    // Changed pixels lie under the brush, as far as its reach goes from the strokes.
                    const double reach = brushSize * one.reach + 2.0;
                    int under = 0;
                    int away = 0;
                    for (int y = 0; y < painted.height(); ++y)
                        for (int x = 0; x < painted.width(); ++x) {
                            if (painted.pixel(x, y) == original.pixel(x, y))
                                continue;
                            bool near = one.face.contains(x, y);
                            for (const std::vector<QPointF>& stroke : one.strokes) {
                                const QPointF a = stroke.front();
                                const QPointF b = stroke.back();
                                const QPointF ab = b - a;
                                const double length = QPointF::dotProduct(ab, ab);
                                const double t =
                                    length > 0.0
                                        ? std::clamp(QPointF::dotProduct(QPointF(x, y) - a, ab) / length, 0.0,
                                                     1.0)
                                        : 0.0;
                                const QPointF gap = QPointF(x, y) - (a + ab * t);
                                near = near || std::hypot(gap.x(), gap.y()) <= reach;
                            }
                            (near ? under : away) += 1;
                        }
                    EXPECT_GT(under, 20) << "the item changed the pixels under its brush";
                    EXPECT_EQ(away, 0)
                        << "the item changed pixels away from its brush (size " << brushSize << ")";
                    if (one.check) {
                        one.check(painted);
                        // The view shows the repair as it is made: skin where each stroke went.
                        const ViewShot shot(*ViewOf(*window));
                        for (const std::vector<QPointF>& stroke : one.strokes) {
                            const QPointF middle = (stroke.front() + stroke.back()) / 2.0;
                            const QColor seen = shot.At(middle.x() / 900.0, middle.y() / 600.0);
                            EXPECT_TRUE(NearColour(seen, RETOUCH_SKIN))
                                << middle.x() << ", " << middle.y() << " shows " << Describe(seen);
                        }
                    }
                    Click(RetouchButton(*window, "applyBtn"), "Apply");
                },
                state);
        }
        scenario.Add(
            "applied", [&] { return !RetouchButtonUsable(*window, "applyBtn") && pageOpen(); },
            [&] {
                const QImage applied = frame();
                int differ = 0;
                for (int y = 0; y < applied.height(); ++y)
                    for (int x = 0; x < applied.width(); ++x)
                        differ += applied.pixel(x, y) != painted.pixel(x, y);
                EXPECT_EQ(differ, 0) << "Apply keeps the painted picture"
                                     << (applied == original ? ": it gave the photo back as it was" : "");
                Undo(*window);
            },
            state);
        scenario.Add(
            "one undo gives the photo back as it was",
            [&] { return EditEnabled(*window, QStringLiteral("Redo changes")) && frame() == original; },
            [&] { Redo(*window); }, state);
        scenario.Add(
            "one redo brings the work back",
            [&] {
                return !EditEnabled(*window, QStringLiteral("Redo changes")) && frame() == painted &&
                       window->Form().actionSave->isEnabled();
            },
            [&] { SaveOverTheFile(scenario, *window); }, state);
        scenario.Add(
            "the retouched photo is saved", [&] { return Saved(*window); },
            [&] {
                const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(saved == painted) << "the saved file is the painted picture";
                QCoreApplication::exit(0);
            });

        RunOnThePhoto(scenario, window);
        if (!unavailable.empty()) {
            std::cout << one.item << " left out: " << unavailable << std::endl;
            continue;
        }
        EXPECT_EQ(scenario.done.size(), 8u + actions);
    }
    m_beforeWindow = nullptr;
}

// Once the hair item's dark red swatch is chosen, a stroke with it across the border of the upper quadrants.
void AddDarkRedStroke(EndToEndScenario& scenario, MainWindow* const& window)
{
    scenario.Add(
        "the swatch is chosen", [&window] { return RetouchButton(*window, "RetouchColor3")->isChecked(); },
        [&window] {
            DragOverThePhoto(window->Form().workspaceWindow->GetGraphicsView(), {1350, 500}, {1650, 500});
        });
}

// Once the retouch is applied (its Apply off again), the photo saved over the opened file.
void AddSaveTheAppliedRetouch(EndToEndScenario& scenario, MainWindow* const& window)
{
    scenario.Add(
        "applied",
        [&window] {
            return !RetouchButtonUsable(*window, "applyBtn") && window->Form().actionSave->isEnabled();
        },
        [&scenario, &window] { SaveOverTheFile(scenario, *window); });
}

// A colour item's swatch only chooses the colour of the brush: clicking the dark red of the hair item
// changes no pixel and adds no step, the stroke after it is the item's only step and changes the photo
// under it alone, and the saved photo is the original away from the stroke.
TEST_F(EndToEnd, AHairSwatchChangesNothingUntilTheBrushPaintsAndThenOnlyTheBrushedPixels)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto drawer = [&] { return DrawerOf(*window); };
    const auto frame = [&] {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        return document ? Util::ImageUtils::FrameToImage(document->GetCurrentFrame()) : QImage();
    };
    // Away from a stroke along the row 500 between the columns 1350 and 1650.
    const auto awayFromTheStroke = [](const QImage& image) {
        return std::vector<QImage>{image.copy(0, 1000, 3000, 1000), image.copy(0, 0, 1000, 300),
                                   image.copy(2000, 0, 1000, 1000)};
    };
    QImage original;
    int start = -1;

    AddOpenRetouchItem(scenario, window, "hair");
    scenario.Add(
        "the hair page is open with its brush and swatches",
        [&] {
            QAbstractButton* brush = RetouchButton(*window, "retouch_hair_brush");
            return brush && brush->isVisible() && brush->isChecked() &&
                   RetouchButtonUsable(*window, "RetouchColor3") && drawer() != nullptr;
        },
        [&] {
            original = frame();
            ASSERT_EQ(original.size(), QSize(3000, 2000));
            start = drawer()->GetCurrentPosition();
            Click(RetouchButton(*window, "RetouchColor3"), "the dark red swatch");
        });
    AddDarkRedStroke(scenario, window);
    // The stroke's step names where it painted; whatever a swatch painted would have come before it.
    scenario.Add(
        "the stroke is a step",
        [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            return document && !document->GetPaintRecord(-1).rect.IsEmpty() &&
                   RetouchButtonUsable(*window, "applyBtn");
        },
        [&] {
            EXPECT_EQ(drawer()->GetCurrentPosition(), start + 1) << "the swatch added no step";
            const QImage painted = frame();
            const std::vector<QImage> paintedAway = awayFromTheStroke(painted);
            const std::vector<QImage> originalAway = awayFromTheStroke(original);
            for (size_t i = 0; i < paintedAway.size(); ++i)
                EXPECT_TRUE(paintedAway[i] == originalAway[i])
                    << "area " << i << " away from the stroke changed";
            EXPECT_FALSE(NearColour(painted.pixelColor(1400, 500), colours[0])) << "the stroke recoloured";
            Click(RetouchButton(*window, "applyBtn"), "Apply");
        });
    AddSaveTheAppliedRetouch(scenario, window);
    scenario.Add(
        "the recoloured photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(3000, 2000));
            EXPECT_FALSE(NearColour(saved.pixelColor(1400, 500), colours[0]));
            const struct
            {
                QPoint at;
                int colour;
            } away[] = {{{300, 300}, 0},  {{2700, 300}, 1},  {{1000, 800}, 0},
                        {{300, 1700}, 2}, {{2700, 1700}, 3}, {{1500, 1000}, 4}};
            for (const auto& point : away) {
                const QColor seen = saved.pixelColor(point.at);
                EXPECT_TRUE(NearColour(seen, colours[point.colour]))
                    << point.at.x() << ", " << point.at.y() << ": " << Describe(seen);
            }
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// A tool's change taken back with its Reset leaves the photo as it was opened: the film strip's next photo
// opens without a question about saving changes. The hair colour's swatch and stroke, and the adjust tool's
// Brightness, each with its Reset.
TEST_F(EndToEnd, AChangeTakenBackWithResetLeavesNothingToSaveWhenTheNextPhotoOpens)
{
    const QString next = QDir(m_home.path()).filePath(QStringLiteral("photo2.jpg"));
    ASSERT_TRUE(QFile::copy(m_photo, next));
    for (const bool retouch : {true, false}) {
        SCOPED_TRACE(retouch ? "hair colour" : "adjust");
        StartAfresh();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;

        const auto adjustReset = [&]() -> QAbstractButton* {
            auto* panel = window->findChild<QWidget*>(QStringLiteral("AdjustToolsWidget"));
            auto* reset = panel && panel->isVisible()
                              ? panel->findChild<QAbstractButton*>(QStringLiteral("resetButton"))
                              : nullptr;
            return reset && reset->isVisible() ? reset : nullptr;
        };
        const auto brightness = [&]() -> AbstractSliderWidget* {
            auto* slider = window->findChild<AbstractSliderWidget*>(QStringLiteral("brightnessWidget"));
            return slider && slider->isVisible() ? slider : nullptr;
        };
        const auto nextPhoto = [&]() -> QToolButton* {
            auto* strip = window->findChild<QToolButton*>(QStringLiteral("nextButton"));
            return strip && strip->isVisible() && strip->isEnabled() ? strip : nullptr;
        };

        if (retouch) {
            AddOpenRetouchItem(scenario, window, "hair");
            scenario.Add(
                "the hair page shows its swatches",
                [&] { return RetouchButtonUsable(*window, "RetouchColor3"); },
                [&] { Click(RetouchButton(*window, "RetouchColor3"), "the dark red swatch"); });
            AddDarkRedStroke(scenario, window);
            scenario.Add(
                "the stroke is made",
                [&] {
                    return RetouchButtonUsable(*window, "applyBtn") &&
                           RetouchButtonUsable(*window, "resetBtn");
                },
                [&] { Click(RetouchButton(*window, "resetBtn"), "Reset"); });
            // The window hears that the document is back at its saved state by an event after the reset.
            scenario.Add(
                "reset, nothing to save",
                [&] {
                    return !RetouchButtonUsable(*window, "applyBtn") && nextPhoto() &&
                           !DocumentOf(*window)->HasChanged() &&
                           !window->Form().workspaceWindow->HasUnsavedChanges();
                },
                [&] { Click(nextPhoto(), "the film strip's Next"); });
        } else {
            AddOpenTool(scenario, window, "adjust", "adjust");
            scenario.Add(
                "the sliders show", [&] { return brightness() != nullptr; },
                [&] { DragSliderTo(brightness(), 40); });
            scenario.Add(
                "brightened",
                [&] {
                    return EditEnabled(*window, QStringLiteral("Undo changes")) && adjustReset()->isEnabled();
                },
                [&] { Click(adjustReset(), "Reset"); });
            scenario.Add(
                "reset, nothing to save",
                [&] {
                    return brightness()->GetValue() == 0 && nextPhoto() &&
                           !DocumentOf(*window)->HasChanged() &&
                           !window->Form().workspaceWindow->HasUnsavedChanges();
                },
                [&] { Click(nextPhoto(), "the film strip's Next"); });
        }
        scenario.Add(
            "the next photo is open",
            [&] {
                const std::shared_ptr<IWorkspaceController> open = DocumentOf(*window);
                return open && QFileInfo(open->GetOriginalFileName()) == QFileInfo(next);
            },
            [&] { QCoreApplication::exit(0); });

        EXPECT_EQ(RunOnThePhoto(scenario, window), retouch ? 7u : 5u);
        EXPECT_TRUE(scenario.boxes.empty())
            << "asked: " << (scenario.boxes.empty() ? "" : scenario.boxes.front());
    }
}

// Counts the warnings Qt gives when an object is made or re-parented off its parent's thread, while it
// lives; the messages still reach the handler that was there before.
class OffThreadQtWarnings
{
public:
    OffThreadQtWarnings() { s_previous = qInstallMessageHandler(&OffThreadQtWarnings::Handle); }
    ~OffThreadQtWarnings() { qInstallMessageHandler(s_previous); }
    OffThreadQtWarnings(const OffThreadQtWarnings&) = delete;
    OffThreadQtWarnings& operator=(const OffThreadQtWarnings&) = delete;

    int Count() const { return s_count.load(); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QStringLiteral("Cannot set parent")) ||
            message.contains(QStringLiteral("different thread")))
            ++s_count;
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline std::atomic<int> s_count{0};
};

// The reshape item's finger as a user drags it across the border of the two upper quadrants: the drag
// pushes the border along (in the document and in the view) as one step of the item, the item's page
// stays open, undo brings back the original pixels and redo the pushed ones, and the saved photo shows the
// push. Nothing makes or moves a Qt object off the interface thread meanwhile.
TEST_F(EndToEnd, PushesThePhotoWithTheReshapeFingerUndoesRedoesAppliesAndSaves)
{
    const OffThreadQtWarnings warnings;
    const int warnedBefore = warnings.Count();
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto frame = [&] {
        const std::shared_ptr<IWorkspaceController> open = window->GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = open ? open->GetTirvaneDrawer() : nullptr;
        return drawer ? Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) : QImage();
    };
    // The pixels of the upper left colour around the middle of the upper border, where the drag crosses
    // it: a push to the right moves the border right and adds some.
    const auto leftColoured = [&](const QImage& image) {
        int count = 0;
        for (int y = 490; y <= 510; y += 5) {
            for (int x = 1400; x < 1600; ++x)
                count += NearColour(image.pixelColor(x, y), colours[0]);
        }
        return count;
    };
    // The same in the view, sampled along the border's middle row.
    const auto viewLeftColoured = [&] {
        const ViewShot shot(*ViewOf(*window));
        int count = 0;
        for (int x = 1400; x < 1600; ++x)
            count += NearColour(shot.At(x / 3000.0, 0.25), colours[0]);
        return count;
    };
    int viewBefore = 0;
    const auto drag = [&](QPointF from, QPointF to) { DragOverThePhoto(ViewOf(*window), from, to); };
    QImage original;
    QImage pushed;

    AddOpenRetouchItem(scenario, window, "reshape");
    scenario.Add(
        "the reshape page is open with the finger",
        [&] {
            QAbstractButton* finger = RetouchButton(*window, "retouch_brush_finger");
            return finger && finger->isVisible() && finger->isChecked() &&
                   RetouchButtonUsable(*window, "backButton");
        },
        [&] {
            // Each brush reads its own name.
            const struct
            {
                const char* button;
                const char* text;
            } names[] = {{"retouch_brush_finger", "Finger brush"},
                         {"retouch_brush_fat", "Enlarge brush"},
                         {"retouch_brush_slim", "Shrink brush"}};
            for (const auto& name : names) {
                QAbstractButton* button = RetouchButton(*window, name.button);
                ASSERT_NE(button, nullptr) << name.button;
                EXPECT_EQ(button->text().toStdString(), name.text);
            }
            EXPECT_FALSE(RetouchButtonUsable(*window, "applyBtn")) << "nothing to apply yet";
            original = frame();
            ASSERT_EQ(original.size(), QSize(3000, 2000));
            viewBefore = viewLeftColoured();
            drag({1300, 500}, {1700, 500});
        });
    scenario.Add(
        "the drag is one step of the open item",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   RetouchButtonUsable(*window, "applyBtn") &&
                   RetouchButtonUsable(*window, "retouch_brush_finger") && viewLeftColoured() > viewBefore;
        },
        [&] {
            pushed = frame();
            EXPECT_GE(leftColoured(pushed), leftColoured(original) + 5 * 3) << "the border moved right";
            // Away from the drag the photo is as it was.
            EXPECT_EQ(pushed.copy(0, 1000, 3000, 1000), original.copy(0, 1000, 3000, 1000));
            Undo(*window);
        });
    scenario.Add(
        "the drag undone",
        [&] {
            return EditEnabled(*window, QStringLiteral("Redo changes")) && viewLeftColoured() == viewBefore;
        },
        [&] {
            EXPECT_EQ(frame(), original) << "undo brings back the original pixels";
            Redo(*window);
        });
    scenario.Add(
        "the drag redone",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   !EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   RetouchButtonUsable(*window, "applyBtn") && viewLeftColoured() > viewBefore;
        },
        [&] {
            EXPECT_EQ(frame(), pushed);
            Click(RetouchButton(*window, "applyBtn"), "Apply");
        });
    AddSaveTheAppliedRetouch(scenario, window);
    scenario.Add(
        "the reshaped photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), QSize(3000, 2000));
            EXPECT_GE(leftColoured(saved), leftColoured(original) + 5 * 3) << "the saved border moved right";
            // The lower border, far from the drag, stays where it was.
            for (int x : {1494, 1506}) {
                EXPECT_TRUE(NearColour(saved.pixelColor(x, 1500), colours[x < 1500 ? 2 : 3])) << x;
            }
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 8u);
    EXPECT_EQ(warnings.Count(), warnedBefore) << "a Qt object was made or moved off the interface thread";
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor

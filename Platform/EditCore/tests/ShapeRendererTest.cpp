#include "ShapeTestSupport.h"

#include "Paint/MaskOps.h"

#include <EditCore/Document/SettingsSave.h>
#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/CustomFrameSettings.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

const cv::Vec4b RED(0, 0, 255, 255);
const cv::Vec4b GREEN(0, 255, 0, 255);
const cv::Vec4b BLUE(255, 0, 0, 255);
const cv::Vec4b YELLOW(0, 255, 255, 255);

SP<Proc::IDataVideo> Solid(int width, int height, const cv::Vec4b& colour)
{
    SP<Proc::IDataVideo> frame =
        MakePicture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    PixelsOf(*frame).setTo(cv::Scalar(colour[0], colour[1], colour[2], colour[3]));
    return frame;
}

cv::Vec4b PixelAt(const Proc::IDataVideo& frame, int x, int y)
{
    return PixelsOf(frame).at<cv::Vec4b>(y, x);
}

// Answers the shapes of one kind with a frame of one colour at a rectangle; the others are not handled.
class ColourRenderer : public IShapeRenderer
{
public:
    ColourRenderer(std::int32_t kind, const cv::Rect& rect, const cv::Vec4b& colour)
        : m_kind(kind), m_rect(rect), m_colour(colour)
    {
    }

    Result Render(const SP<const Proc::IDataVideo>&, const ShapeInfo& shape) const override
    {
        offered.push_back(shape->GetShapeType());
        if (shape->GetShapeType() != m_kind)
            return Result::NotHandled();
        return {Solid(m_rect.width, m_rect.height, m_colour), m_rect.x, m_rect.y, m_rect.width,
                m_rect.height};
    }

    mutable std::vector<std::int32_t> offered;

private:
    std::int32_t m_kind;
    cv::Rect m_rect;
    cv::Vec4b m_colour;
};

// Handles the first shape offered, then throws on the next.
class ThrowingRenderer : public IShapeRenderer
{
public:
    explicit ThrowingRenderer(std::function<void()> raise) : m_raise(std::move(raise)) {}

    Result Render(const SP<const Proc::IDataVideo>&, const ShapeInfo&) const override
    {
        if (m_calls++ > 0)
            m_raise();
        return {Solid(4, 4, RED), -4, -4, 4, 4};
    }

private:
    std::function<void()> m_raise;
    mutable int m_calls = 0;
};

// As the collage tool renders: every collage and cell shape answered with the document's whole frame.
class CollageLikeRenderer : public IShapeRenderer
{
public:
    explicit CollageLikeRenderer(IDovizIdedDrawer& drawer) : m_drawer(drawer) {}

    Result Render(const SP<const Proc::IDataVideo>&, const ShapeInfo& shape) const override
    {
        if (shape->GetShapeType() != ShapeTypeCollage && shape->GetShapeType() != ShapeTypeTranscalableImage)
            return Result::NotHandled();
        const SP<Proc::IDataVideo> frame = m_drawer.GetFrame(Proc::CropInfo());
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        return {frame, 0, 0, static_cast<std::int32_t>(info.width), static_cast<std::int32_t>(info.height)};
    }

private:
    IDovizIdedDrawer& m_drawer;
};

struct Size
{
    int width;
    int height;
};

Size SizeOf(const Proc::IDataVideo& frame)
{
    return {static_cast<int>(frame.GetFrameInfo()->width), static_cast<int>(frame.GetFrameInfo()->height)};
}

// A rendered border-like result grows the canvas to hold the image and the result, the image keeping its
// pixels at the offset; the rendered shape leaves, the others keep their place on the picture; undo
// brings the image and the shape back.
TEST(ShapeRendererTest, ResultsGrowTheCanvasAndKeepTheImageAtTheOffset)
{
    struct Case
    {
        const char* name;
        cv::Rect rect;
        Size canvas;
        cv::Point offset;
    };
    const std::vector<Case> cases = {
        {"a strip left of the image", {-10, 0, 10, 30}, {50, 30}, {10, 0}},
        {"a block over the top-left corner", {-4, -6, 8, 8}, {44, 36}, {4, 6}},
        {"beyond the bottom-right corner", {38, 25, 6, 9}, {44, 34}, {0, 0}},
        {"inside the image", {5, 5, 10, 10}, {40, 30}, {0, 0}},
        {"a frame around the image", {-3, -2, 46, 34}, {46, 34}, {3, 2}},
    };
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d(picture);
        d.Drawer().ApplyShapes({ShapeInfo(BorderInfo(IToolsId::Border)), Text(0.5, 0.25)});
        const unsigned steps = d.Drawer().GetStepCount();
        const std::uint32_t opened = Checksum(*d.Drawer().GetCurrentFrame());

        d.Drawer().ApplyShapeRenderer(ColourRenderer(ShapeTypeBorder, c.rect, RED));

        const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
        ASSERT_EQ(SizeOf(*frame).width, c.canvas.width);
        ASSERT_EQ(SizeOf(*frame).height, c.canvas.height);
        const cv::Rect image(c.offset.x, c.offset.y, 40, 30);
        const cv::Rect rendered(c.rect.x + c.offset.x, c.rect.y + c.offset.y, c.rect.width, c.rect.height);
        int wrong = 0;
        for (int y = 0; y < c.canvas.height; ++y) {
            for (int x = 0; x < c.canvas.width; ++x) {
                const cv::Point p(x, y);
                const cv::Vec4b expected = rendered.contains(p) ? RED
                                           : image.contains(p)
                                               ? PixelAt(*picture, x - c.offset.x, y - c.offset.y)
                                               : cv::Vec4b(0, 0, 0, 0);
                wrong += PixelAt(*frame, x, y) == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(d.Drawer().GetStepCount(), steps + 1);
        EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeBorder), 0);
        const std::vector<ShapeInfo> texts = d.Drawer().GetShapes(ShapeTypeText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0]->position.x, (0.5 * 40 + c.offset.x) / c.canvas.width, 1e-9);
        EXPECT_NEAR(texts[0]->position.y, (0.25 * 30 + c.offset.y) / c.canvas.height, 1e-9);

        d.Undo().Undo();
        EXPECT_EQ(Checksum(*d.Drawer().GetCurrentFrame()), opened);
        EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeBorder), 1);
    }
}

// Every saved shape is offered in list order; a not-handled answer skips the shape, and nothing handled
// adds no step.
TEST(ShapeRendererTest, ShapesNotHandledAreSkipped)
{
    RecordedDocument d(MakePicture(40, 30));
    ShapeInfoBase::Ptr removed;
    d.Drawer().StoreShape(Text(0.1, 0.1, "removed"), removed);
    d.Drawer().ApplyShape(Changed(ShapeInfo(removed), [](ShapeInfoBase& r) { r.SetSaved(false); }), removed);
    d.Drawer().ApplyShapes({Text(0.5, 0.5), ShapeInfo(BorderInfo(IToolsId::Border))});
    const unsigned steps = d.Drawer().GetStepCount();
    const std::uint32_t before = Checksum(*d.Drawer().GetCurrentFrame());

    const ColourRenderer nothing(ShapeTypeCollage, {0, 0, 4, 4}, RED);
    d.Drawer().ApplyShapeRenderer(nothing);
    EXPECT_EQ(nothing.offered, (std::vector<std::int32_t>{ShapeTypeText, ShapeTypeBorder}));
    EXPECT_EQ(d.Drawer().GetStepCount(), steps);
    EXPECT_EQ(Checksum(*d.Drawer().GetCurrentFrame()), before);

    d.Drawer().ApplyShapeRenderer(ColourRenderer(ShapeTypeBorder, {0, 0, 4, 4}, RED));
    EXPECT_EQ(d.Drawer().GetStepCount(), steps + 1);
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeText), 1);
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeBorder), 0);
    EXPECT_EQ(PixelAt(*d.Drawer().GetCurrentFrame(), 1, 1), RED);
}

// A renderer that throws, also after an earlier shape was rendered, is reported as a throw event with the
// error code it carries (memory shortages as NotEnoughMemory) and changes nothing.
TEST(ShapeRendererTest, AThrowingRendererLeavesTheDocumentUnchanged)
{
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        int code;
    };
    const std::vector<Case> cases = {
        {"a plain error", [] { throw std::runtime_error("no"); }, 0},
        {"an error with code 9",
         [] {
             BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("Too lage frame"))
                                   << TagDovizIdedErrorCode(NotEnoughMemory));
         },
         NotEnoughMemory},
        {"no memory", [] { throw std::bad_alloc(); }, NotEnoughMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d(MakePicture(40, 30));
        d.Drawer().ApplyShapes({ShapeInfo(BorderInfo(IToolsId::Border)), Text(0.5, 0.5)});
        const unsigned steps = d.Drawer().GetStepCount();
        const std::uint32_t before = Checksum(*d.Drawer().GetCurrentFrame());

        const std::size_t mark = d.events.Mark();
        d.Drawer().ApplyShapeRenderer(ThrowingRenderer(c.raise));
        const std::vector<ShapeEventRecorder::Event> thrown = d.events.Since(mark, 1, "throw");
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0].code, c.code);
        EXPECT_EQ(d.Drawer().GetStepCount(), steps);
        EXPECT_EQ(Checksum(*d.Drawer().GetCurrentFrame()), before);
        EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeMask::ALL), 2);
        EXPECT_EQ(SizeOf(*d.Drawer().GetFrame(Proc::CropInfo())).width, 40) << "no working frame is left";
    }
}

CustomFrameSettings CollageCanvas(std::uint32_t width, std::uint32_t height)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    return CustomFrameSettings(Proc::PIX_FMT_BGRA, info, Proc::Color(255, 255, 255, 0),
                               DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE, "collage.png");
}

// Two cells side by side on a 60 x 30 canvas: spacing 1, yellow background.
CollageInfo TwoCells()
{
    CollageInfo collage(IToolsId::Collage);
    CollageInfoDetails::RenderingType& grid = collage.RenderingSettings();
    grid.Rows = 1;
    grid.Cols = 2;
    grid.CellWidth = 30;
    grid.Cells = {{0}, {1}};
    grid.Width = 0.2;
    grid.Color = Proc::Color(255, 255, 0, 255);
    return collage;
}

ShapeInfo Cell(std::uint32_t index)
{
    TranscalableImageInfo cell(IToolsId::Collage);
    cell.RenderingSettings().CellIndex = index;
    return ShapeInfo(cell);
}

// A custom frame becomes the image with the shapes it came with and is found by its name until the
// document returns to the step before it.
TEST(ShapeRendererTest, CustomFramesArePutFoundAndLeft)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    RecordedDocument d(picture);
    const std::string& name = DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE;
    EXPECT_EQ(d.Drawer().GetCustomFrameIndex(name), -1);

    d.Drawer().PutCustomFrame(CollageCanvas(60, 30), {ShapeInfo(TwoCells()), Cell(0), Cell(1)});
    const int index = d.Drawer().GetCustomFrameIndex(name);
    EXPECT_EQ(index, d.Drawer().GetCurrentPosition());
    EXPECT_EQ(d.Drawer().GetCustomFrameIndex("another"), -1);
    const SP<Proc::IDataVideo> canvas = d.Drawer().GetCurrentFrame();
    EXPECT_EQ(SizeOf(*canvas).width, 60);
    EXPECT_EQ(PixelAt(*canvas, 30, 15), cv::Vec4b(255, 255, 255, 0));
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeCollage | ShapeTypeTranscalableImage), 3);
    EXPECT_EQ(d.Drawer().GetSettingsCore(-1).GetEffectsSettings().GetEffects().size(), 1u);

    // The picture goes with the first cell; later steps do not move the custom frame.
    const std::vector<ShapeInfo> cells = d.Drawer().GetShapes(ShapeTypeTranscalableImage);
    d.Drawer().ChangeShape(cells[0], picture);
    ShapeInfoBase::Ptr stored;
    d.Drawer().StoreShape(Text(0.5, 0.5), stored);
    EXPECT_EQ(d.Drawer().GetCustomFrameIndex(name), index);

    d.Drawer().ReturnToPosition(ResetPackageRequest(index - 1, false, false, ToolsId(IToolsId::Collage)));
    EXPECT_EQ(Checksum(*d.Drawer().GetCurrentFrame()), Checksum(*picture));
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeMask::ALL), 0);
    EXPECT_EQ(d.Drawer().GetCustomFrameIndex(name), -1);

    EXPECT_THROW(d.Drawer().PutCustomFrame(CollageCanvas(0, 30), {}), DovizIdedException);
    EXPECT_THROW(d.Drawer().PutCustomFrame(CollageCanvas(40000, 30), {}), DovizIdedException);
}

// Rendering a collage over its custom frame bakes the finished canvas (background and photographs) into
// the image, takes the collage and its cells away and ends the custom frame, so that the reset that
// follows on the panel finds nothing to return from; undo brings the collage back.
TEST(ShapeRendererTest, AnAppliedCollageEndsItsCustomFrame)
{
    RecordedDocument d(MakePicture(40, 30));
    const std::string& name = DrawerConstants::VAL_CUSTOM_FRAME_SETTINGS_NAME_COLLAGE;
    d.Drawer().PutCustomFrame(CollageCanvas(60, 30), {ShapeInfo(TwoCells()), Cell(0), Cell(1)});
    const int index = d.Drawer().GetCustomFrameIndex(name);
    d.Drawer().ChangeShape(d.Drawer().GetShapes(ShapeTypeTranscalableImage)[0], Solid(10, 10, BLUE));

    d.Drawer().ApplyShapeRenderer(CollageLikeRenderer(d.Drawer()));

    const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
    ASSERT_EQ(SizeOf(*frame).width, 60);
    EXPECT_EQ(PixelAt(*frame, 0, 0), YELLOW) << "the spacing shows the background";
    EXPECT_EQ(PixelAt(*frame, 15, 15), BLUE) << "the photograph fills its cell";
    EXPECT_EQ(PixelAt(*frame, 45, 15), YELLOW) << "an empty cell shows the background";
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeCollage | ShapeTypeTranscalableImage), 0);
    EXPECT_EQ(d.Drawer().GetCustomFrameIndex(name), -1);

    d.Undo().Undo();
    EXPECT_EQ(d.Drawer().GetCustomFrameIndex(name), index);
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeCollage | ShapeTypeTranscalableImage), 3);
}

// A photograph far larger than its cell is shrunk by area: one-pixel stripes come out as their mean, not
// as whichever stripes the sampling happened to hit.
TEST(ShapeRendererTest, AShrunkPhotographKeepsTheMeanOfItsFineDetail)
{
    RecordedDocument d(MakePicture(40, 30));
    d.Drawer().PutCustomFrame(CollageCanvas(60, 30), {ShapeInfo(TwoCells()), Cell(0), Cell(1)});
    const SP<Proc::IDataVideo> stripes = Solid(700, 700, cv::Vec4b(0, 0, 0, 255));
    cv::Mat pixels = PixelsOf(*stripes);
    for (int x = 0; x < pixels.cols; x += 2)
        pixels.col(x).setTo(cv::Scalar(255, 255, 255, 255));
    d.Drawer().ChangeShape(d.Drawer().GetShapes(ShapeTypeTranscalableImage)[0], stripes);

    d.Drawer().ApplyShapeRenderer(CollageLikeRenderer(d.Drawer()));

    const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
    for (const cv::Point& inside :
         {cv::Point(10, 10), cv::Point(15, 15), cv::Point(20, 12), cv::Point(8, 20)}) {
        const cv::Vec4b pixel = PixelAt(*frame, inside.x, inside.y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], 127.5, 2.0) << inside.x << "," << inside.y;
    }
}

// A photograph a whole number of times the size of its cell, centred, gives each cell pixel the mean of its
// own block of photograph pixels.
TEST(ShapeRendererTest, AShrinkByAWholeFactorGivesEachCellPixelTheMeanOfItsBlock)
{
    const cv::Rect cell(1, 1, 29, 28);  // the first cell of the two on 60 x 30
    for (int factor : {2, 3, 4, 16}) {
        SCOPED_TRACE(factor);
        RecordedDocument d(MakePicture(40, 30));
        d.Drawer().PutCustomFrame(CollageCanvas(60, 30), {ShapeInfo(TwoCells()), Cell(0), Cell(1)});
        const SP<Proc::IDataVideo> photo = Solid(cell.width * factor, cell.height * factor, BLUE);
        cv::Mat pixels = PixelsOf(*photo);
        for (int y = 0; y < pixels.rows; ++y)
            for (int x = 0; x < pixels.cols; ++x)
                pixels.at<cv::Vec4b>(y, x) = cv::Vec4b(static_cast<std::uint8_t>((x * 37 + y * 11) % 256),
                                                       static_cast<std::uint8_t>((x * y) % 251),
                                                       static_cast<std::uint8_t>((x + 3 * y) % 256), 255);
        d.Drawer().ChangeShape(d.Drawer().GetShapes(ShapeTypeTranscalableImage)[0], photo);

        d.Drawer().ApplyShapeRenderer(CollageLikeRenderer(d.Drawer()));

        const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x) {
                const cv::Scalar mean = cv::mean(pixels(cv::Rect(x * factor, y * factor, factor, factor)));
                const cv::Vec4b pixel = PixelAt(*frame, cell.x + x, cell.y + y);
                for (int channel = 0; channel < 3; ++channel)
                    ASSERT_NEAR(pixel[channel], mean[channel], 1.0)
                        << x << "," << y << " channel " << channel;
            }
    }
}

// Photographs of other pixel formats are converted for the canvas and stay readable while they are drawn,
// however many cells share the work frames.
TEST(ShapeRendererTest, PhotographsOfOtherFormatsFillTheirCells)
{
    const cv::Rect cells[] = {cv::Rect(1, 1, 29, 28), cv::Rect(31, 1, 28, 28)};
    RecordedDocument d(MakePicture(40, 30));
    d.Drawer().PutCustomFrame(CollageCanvas(60, 30), {ShapeInfo(TwoCells()), Cell(0), Cell(1)});
    struct Photo
    {
        int format;
        cv::Scalar pixel;
        cv::Vec4b shown;
    };
    const Photo photos[] = {{Proc::PIX_FMT_BGR24, cv::Scalar(200, 40, 10), cv::Vec4b(200, 40, 10, 255)},
                            {Proc::PIX_FMT_GRAY8, cv::Scalar(90), cv::Vec4b(90, 90, 90, 255)}};
    const std::vector<ShapeInfo> shapes = d.Drawer().GetShapes(ShapeTypeTranscalableImage);
    ASSERT_EQ(shapes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        Conf::FrameInfo info;
        info.width = static_cast<std::uint32_t>(cells[i].width);
        info.height = static_cast<std::uint32_t>(cells[i].height);
        SP<Proc::IDataVideo> photo =
            Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(photos[i].format, &info);
        const Proc::Plane plane = photo->GetPlane(0);
        cv::Mat(static_cast<int>(plane.rows), cells[i].width,
                CV_8UC(static_cast<int>(plane.widthBytes) / cells[i].width), plane.data,
                static_cast<std::size_t>(plane.stride))
            .setTo(photos[i].pixel);
        d.Drawer().ChangeShape(shapes[i], photo);
    }

    d.Drawer().ApplyShapeRenderer(CollageLikeRenderer(d.Drawer()));

    const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
    for (std::size_t i = 0; i < 2; ++i)
        for (const cv::Point& inside : {cv::Point(8, 8), cv::Point(14, 14), cv::Point(20, 20)})
            EXPECT_EQ(PixelAt(*frame, cells[i].x + inside.x, cells[i].y + inside.y), photos[i].shown)
                << "cell " << i << " at " << inside;
}

// A cell record whose centre lies where the photograph would leave part of its cell bare (a centre from a
// cell of another size): the applied cell is still covered by the photograph, as the cell shows it.
TEST(ShapeRendererTest, APhotographCoversItsCellWhereverItsCentreLies)
{
    const cv::Rect cell(1, 1, 29, 28);  // the first cell of the two on 60 x 30
    const struct
    {
        double x;
        double y;
    } centres[] = {{0, 0}, {1000, 1000}, {-50, 14}, {60, 60}, {14, 500}};
    for (const auto& centre : centres) {
        SCOPED_TRACE(std::to_string(centre.x) + "," + std::to_string(centre.y));
        RecordedDocument d(MakePicture(40, 30));
        d.Drawer().PutCustomFrame(CollageCanvas(60, 30), {ShapeInfo(TwoCells()), Cell(0), Cell(1)});
        // 56 x 42 once it covers the cell: twice the cell's height.
        const SP<Proc::IDataVideo> photo = Solid(80, 60, BLUE);
        ShapeInfo record(d.Drawer().GetShapes(ShapeTypeTranscalableImage)[0]->Clone());
        record->ToTranscalableImageInfo().RenderingSettings().CenterX = centre.x;
        record->ToTranscalableImageInfo().RenderingSettings().CenterY = centre.y;
        d.Drawer().ChangeShape(record, photo);

        d.Drawer().ApplyShapeRenderer(CollageLikeRenderer(d.Drawer()));

        const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
        for (int y = 3; y < cell.height - 3; ++y)
            for (int x = 3; x < cell.width - 3; ++x)
                ASSERT_EQ(PixelAt(*frame, cell.x + x, cell.y + y), BLUE) << x << "," << y;
    }
}

// Selects the 16 x 16 square at (16, 12) of a 64 x 48 document with the value.
void MarkSquare(IDovizIdedDrawer& drawer, std::uint8_t value)
{
    const SP<Proc::IDataVideo> mask = MaskOps::CreateMask(64, 48);
    MaskOps::View (*mask)(cv::Rect(16, 12, 16, 16)).setTo(value);
    drawer.SetSelectionMask(mask, MaskInfo::MaskInfoEx());
}

// Removing the background lays the object (the selection's marks) over the settings' colour at the
// effect's position, reports the object's picture and keeps it as the cut-out object shape; moving that
// shape renders the removal again in place of the last one; ending the package leaves the object in
// the image.
TEST(ShapeRendererTest, ARemovedBackgroundLiesOverItsColourAndFollowsItsObject)
{
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    RecordedDocument d(picture);
    MarkSquare(d.Drawer(), BrushConstants::INDEX_SELECT_FOREGROUND);

    constexpr double objectX = 24.0 / 64.0;
    SettingsCore settings = BackgroundRemoval(objectX, 20.0 / 48.0, Proc::Color(0, 255, 0, 255));
    const IEffectSettings::Ptr removal = settings.GetEffectsSettings().GetEffects().front();

    std::size_t mark = d.events.Mark();
    d.Drawer().ApplySettingsCore(settings, {});
    const std::vector<ShapeEventRecorder::Event> foreground = d.events.Since(mark, 1, "foreground");
    ASSERT_EQ(foreground.size(), 1u);
    EXPECT_EQ(SizeOf(*foreground[0].frame).width, 16);
    EXPECT_EQ(d.events.Since(mark, 1, "shape").front().code, IDrawerEventHandler::ShapeAdded);

    SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
    EXPECT_EQ(PixelAt(*frame, 20, 20), PixelAt(*picture, 20, 20));
    EXPECT_EQ(PixelAt(*frame, 5, 5), GREEN);
    EXPECT_EQ(PixelAt(*frame, 40, 40), GREEN);
    const std::vector<ShapeInfo> objects = d.Drawer().GetShapes(ShapeTypeForeground);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetCurrentToolID(), IToolsId::BackgroundRemove);
    EXPECT_NEAR(objects[0]->position.x, objectX, 1e-9);
    EXPECT_FALSE(objects[0]->ToForegroundInfo().RenderingSettings().renderByDrawer);
    ASSERT_TRUE(d.Drawer().GetShapeImage(objects[0]->id, -1));
    EXPECT_EQ(SizeOf(*d.Drawer().GetShapeImage(objects[0]->id, -1)).height, 16);
    const unsigned steps = d.Drawer().GetStepCount();

    mark = d.events.Mark();
    ShapeInfoBase::Ptr stored;
    d.Drawer().ApplyShape(Changed(objects[0], [](ShapeInfoBase& r) { r.position.x += 16.0 / 64.0; }), stored);
    EXPECT_EQ(d.events.Since(mark, 1, "shape").front().code, IDrawerEventHandler::ShapeChanged);
    frame = d.Drawer().GetCurrentFrame();
    EXPECT_EQ(PixelAt(*frame, 36, 20), PixelAt(*picture, 20, 20));
    EXPECT_EQ(PixelAt(*frame, 20, 20), GREEN);
    EXPECT_EQ(d.Drawer().GetStepCount(), steps) << "the move takes the place of the removal";
    EXPECT_EQ(d.Drawer().GetSettingsCore(-1).GetBackgroundSettings()->GetColor(),
              Proc::Color(0, 255, 0, 255));

    std::vector<SP<Proc::IDataVideo>> frames = {picture};
    const IDovizIdedShape::ShapeFrames rendered = d.Drawer().RenderFrames(frames, removal, false);
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0].first->GetShapeType(), ShapeTypeForeground);
    EXPECT_EQ(SizeOf(*rendered[0].second).width, 16);
    EXPECT_EQ(PixelAt(*frames[0], 20, 20), PixelAt(*picture, 20, 20));

    mark = d.events.Mark();
    d.Drawer().ApplyEffectsSettings();
    EXPECT_EQ(d.events.Since(mark, 1, "shape").front().code, IDrawerEventHandler::ShapeRemoved);
    EXPECT_EQ(d.Drawer().GetShapeCount(ShapeTypeForeground), 0);
    EXPECT_EQ(PixelAt(*d.Drawer().GetCurrentFrame(), 36, 20), PixelAt(*picture, 20, 20));
}

// A removal ends after its call returns, yet whatever is asked of the document next sees it: its step,
// its picture, and an undo that takes it back at once.
TEST(ShapeRendererTest, WhatFollowsARemovalSeesIt)
{
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    RecordedDocument d(picture);
    MarkSquare(d.Drawer(), BrushConstants::INDEX_SELECT_FOREGROUND);
    const unsigned before = d.Drawer().GetStepCount();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        d.Drawer().ApplySettingsCore(BackgroundRemoval(24.0 / 64.0, 20.0 / 48.0, Proc::Color(0, 255, 0, 255)),
                                     {});
        EXPECT_EQ(d.Drawer().GetStepCount(), before + 1);
        EXPECT_EQ(PixelAt(*d.Drawer().GetCurrentFrame(), 5, 5), GREEN);
        d.Undo().Undo();
        EXPECT_EQ(d.Drawer().GetStepCount(), before);
        EXPECT_EQ(PixelAt(*d.Drawer().GetCurrentFrame(), 5, 5), PixelAt(*picture, 5, 5));
    }
}

// The cut-out stage runs the runtime's background removal with the package's values: a negative edge
// shift shrinks the object, so the rim of the marked square shows the background colour, and the
// reported object is the marked square's box.
TEST(ShapeRendererTest, TheRemovalStageCutsWithTheBackgroundRemovalEffect)
{
    const SP<Proc::IDataVideo> picture = MakePicture(64, 48);
    RecordedDocument d(picture);
    MarkSquare(d.Drawer(), BrushConstants::INDEX_SELECT_FOUND);

    Proc::SettingsEffectRemoveBackground values;
    values.Value2 = -2;
    values.PositionX = 24.0 / 64.0;
    values.PositionY = 20.0 / 48.0;
    SettingsCore settings;
    settings.GetEffectsSettings().GetEffects().push_back(
        IEffectSettings::Ptr(new RemoveBackgroundSettings(values)));
    settings.GetEffectsSettings().GetPackage().SetName(
        DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND);
    SP<BackgroundSettings> background(new BackgroundSettings());
    background->SetColor(Proc::Color(0, 255, 0, 255));
    settings.SetBackgroundSettings(background);

    const std::size_t mark = d.events.Mark();
    d.Drawer().ApplySettingsCore(settings, {});
    const std::vector<ShapeEventRecorder::Event> foreground = d.events.Since(mark, 1, "foreground");
    ASSERT_EQ(foreground.size(), 1u);
    EXPECT_EQ(SizeOf(*foreground[0].frame).width, 16);
    EXPECT_EQ(SizeOf(*foreground[0].frame).height, 16);

    const SP<Proc::IDataVideo> frame = d.Drawer().GetCurrentFrame();
    EXPECT_EQ(PixelAt(*frame, 16, 20), GREEN) << "the shrunk rim shows the background";
    EXPECT_EQ(PixelAt(*frame, 24, 20), PixelAt(*picture, 24, 20)) << "the object's middle is the photo";
}

// A scene that flattens itself into a frame of one colour (or into nothing), noting what the document
// answers while it does.
class FakeScene : public IDrawable
{
public:
    FakeScene(IDovizIdedDrawer& drawer, bool givesFrame) : m_drawer(drawer), m_givesFrame(givesFrame) {}

    SP<Proc::IDataVideo> GetVideo(const Proc::CropInfo&) override
    {
        ++calls;
        shownFrameToFlatten = m_drawer.IsShownFrameToFlatten();
        offered = m_drawer.GetFrameToFlatten();
        return m_givesFrame ? Solid(40, 30, BLUE) : nullptr;
    }

    int calls = 0;
    bool shownFrameToFlatten = true;
    SP<Proc::IDataVideo> offered;

private:
    IDovizIdedDrawer& m_drawer;
    bool m_givesFrame;
};

// A flattened frame is what the scene draws, asked on the calling thread while the document offers its
// current frame to flatten; without a scene, or when the scene gives nothing, it is the current frame.
TEST(ShapeRendererTest, FlatteningAsksTheSceneForWhatItDraws)
{
    struct Case
    {
        const char* name;
        bool scene;
        bool givesFrame;
        bool flattened;
    };
    const std::vector<Case> cases = {
        {"a scene that draws", true, true, true},
        {"a scene that gives nothing", true, false, false},
        {"no scene", false, false, false},
    };
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedDocument d(picture);
        FakeScene scene(d.Drawer(), c.givesFrame);
        if (c.scene)
            d.Drawer().SetDrawable(&scene);
        const SP<Proc::IDataVideo> frame = d.Drawer().GetFlattenedFrame();
        EXPECT_EQ(Checksum(*frame), Checksum(c.flattened ? *Solid(40, 30, BLUE) : *picture));
        EXPECT_EQ(scene.calls, c.scene ? 1 : 0);
        if (c.scene) {
            EXPECT_FALSE(scene.shownFrameToFlatten);
            ASSERT_TRUE(scene.offered);
            EXPECT_EQ(Checksum(*scene.offered), Checksum(*picture));
        }
        EXPECT_TRUE(d.Drawer().IsShownFrameToFlatten());
        d.Drawer().SetDrawable(nullptr);
    }
}

// A saved file holds what the scene draws over the image once a shape the scene draws (a text) is shown.
TEST(ShapeRendererTest, SavingFlattensTheShapesTheSceneDraws)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    RecordedDocument d(picture);
    FakeScene scene(d.Drawer(), true);
    d.Drawer().SetDrawable(&scene);
    QTemporaryDir folder;
    const auto save = [&](const std::string& name) {
        const RudidUtil::FormatHelper::FormatDescription format =
            RudidUtil::FormatHelper::GetFormatDescription(RudidUtil::FormatHelper::FORMAT_PNG, true);
        SettingsSave settings;
        settings.path = folder.path().toStdString() + "/" + name;
        settings.extension = format.second.extensions.front();
        settings.codec = format.second.codec;
        EXPECT_EQ(d.fixture.Document().GetIOEngine().Save(settings), 0);
        return cv::imread(settings.path, cv::IMREAD_COLOR);
    };
    const cv::Mat plain = save("plain.png");
    EXPECT_EQ(scene.calls, 0) << "without shapes the image is saved as it is";

    ShapeInfoBase::Ptr stored;
    d.Drawer().StoreShape(Text(0.5, 0.5), stored);
    const cv::Mat flattened = save("flattened.png");
    EXPECT_EQ(scene.calls, 1);
    ASSERT_FALSE(flattened.empty());
    EXPECT_NE(cv::norm(plain, flattened, cv::NORM_INF), 0.0);
    d.Drawer().SetDrawable(nullptr);
}

// A scene learns of the document's changes by its events, which come later: a flattening waits until every
// change made before it has been delivered, so the scene draws the document as it is.
TEST(ShapeRendererTest, FlatteningComesAfterTheEventsOfEveryChangeBefore)
{
    // A listener slow to take the events, as an interface thread under load is.
    struct SlowListener : ShapeEventRecorder
    {
        void HandleChangeShapeItem(const DrawerEventShapeItem& event) override
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++heard;
            ShapeEventRecorder::HandleChangeShapeItem(event);
        }
        std::atomic<int> heard{0};
    };
    struct CountingScene : FakeScene
    {
        CountingScene(IDovizIdedDrawer& drawer, const SlowListener& listener)
            : FakeScene(drawer, true), m_listener(listener)
        {
        }
        SP<Proc::IDataVideo> GetVideo(const Proc::CropInfo& crop) override
        {
            heardBefore = m_listener.heard;
            return FakeScene::GetVideo(crop);
        }
        int heardBefore = -1;

    private:
        const SlowListener& m_listener;
    };
    SlowListener listener;
    RecordedDocument d(MakePicture(40, 30));
    d.fixture.Document().GetEventRegistration().RegisterDrawerEventHandler(&listener);
    CountingScene scene(d.Drawer(), listener);
    d.Drawer().SetDrawable(&scene);
    ShapeInfoBase::Ptr stored;
    for (const double x : {0.2, 0.4, 0.6})
        d.Drawer().StoreShape(Text(x, 0.5), stored);
    d.Drawer().GetFlattenedFrame();
    EXPECT_EQ(scene.heardBefore, 3);
    d.Drawer().SetDrawable(nullptr);
    d.fixture.Document().GetEventRegistration().UnregisterDrawerEventHandler(&listener);
}

// A drawable that ends withdraws itself only while it is still the document's one.
TEST(ShapeRendererTest, ReleaseDrawableClearsOnlyTheDrawableSet)
{
    const SP<Proc::IDataVideo> picture = MakePicture(40, 30);
    RecordedDocument d(picture);
    ShapeInfoBase::Ptr stored;
    d.Drawer().StoreShape(Text(0.5, 0.5), stored);
    FakeScene first(d.Drawer(), true);
    FakeScene second(d.Drawer(), true);
    d.Drawer().SetDrawable(&first);
    d.Drawer().SetDrawable(&second);
    d.Drawer().ReleaseDrawable(&first);
    d.Drawer().GetFlattenedFrame();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1) << "another drawable set since stays";
    d.Drawer().ReleaseDrawable(&second);
    const SP<Proc::IDataVideo> frame = d.Drawer().GetFlattenedFrame();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(Checksum(*frame), Checksum(*picture));
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor

// The balloon group over a shape store of a 4000 x 3000 frame: the default size of a new balloon, fitting
// around a text with and without aspect limits, turning, resizing, closing, opacity and the limits of its
// size; names that are no preset load no picture.
#include "ShapeGroupTestSupport.h"

#include <TirvaneText/SceneItems/BalloonGroupItem.h>
#include <TirvaneText/SceneItems/BalloonItem.h>

#include <EditCore/Shapes/BalloonInfo.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using Testing::ShapeStore;
using Testing::ViewStage;

// The frame's size as doubles, for turning relative sizes into pixels. It must agree with the
// integers given to the ShapeStore in BalloonStage.
constexpr double W = 4000;
constexpr double H = 3000;

// The default of -1 for both sides stands for a balloon without a size yet. With fitToText set,
// the two sides carry the size of the text to enclose, not that of the balloon.
DovizIded::BalloonInfo Balloon(const std::string& name, double relativeWidth = -1, double relativeHeight = -1,
                               bool fitToText = false)
{
    DovizIded::BalloonInfo record(DovizIded::IToolsId::Text);
    record.id = 9;
    record.name = name;
    record.position.x = 0.5;
    record.position.y = 0.5;
    record.stackOrder = 20;
    auto& values = record.RenderingSettings();
    values.color = Proc::Color(20, 120, 220, 255);
    values.relativeWidth = relativeWidth;
    values.relativeHeight = relativeHeight;
    values.fitToText = fitToText;
    return record;
}

// Holds one group on a view of the whole frame: 4000 x 0.2 = 800 and 3000 x 0.2 = 600, which is
// the size given for the view.
struct BalloonStage : ViewStage
{
    BalloonStage() : ViewStage(QRectF(0, 0, W, H), 0.2, QSize(800, 600)), store(new ShapeStore(4000, 3000))
    {
        Testing::StartRuntime();
    }
    // The group works on the view and the store by reference, so it has to go first: this body
    // runs before the store member and the ViewStage base are destroyed. removeItem hands
    // ownership back to the caller, hence the delete.
    ~BalloonStage()
    {
        if (group) {
            scene.removeItem(group);
            delete group;
        }
    }
    // Meant to be called once per stage, since the destructor deletes just the group remembered
    // last.
    BalloonGroupItem& Make(const DovizIded::BalloonInfo& record)
    {
        group = dynamic_cast<BalloonGroupItem*>(
            BalloonGroupItem::Create(view, *store, DovizIded::ShapeInfo(record)));
        scene.addItem(group);
        return *group;
    }
    // The relative size the group last sent, and whether it sent anything.
    const DovizIded::BalloonInfo* Sent() const
    {
        // Points at the last record of the last commit without copying it; null until something
        // was sent, which is why tests check the pointer before they read through it.
        return store->commits.empty() ? nullptr : &store->commits.back().records.back()->ToBalloonInfo();
    }

    SP<ShapeStore> store;
    BalloonGroupItem* group = nullptr;
};

TEST(BalloonGroupItemTest, ANewBalloonTakesItsPicturesAspectWithTheLargerSideAQuarterOfTheFrame)
{
    BalloonStage stage;
    BalloonGroupItem& group = stage.Make(Balloon("ellipse"));
    const auto& values = group.GetSettingsTyped().RenderingSettings();
    // The larger side is 0.25 x 4000 = 1000 pixels. The ellipse picture is twice as wide as high,
    // so the height is 500 pixels, or 500 / 3000 = 0.5 / 3 of the frame.
    EXPECT_NEAR(values.relativeWidth, 0.25, 1e-12);
    EXPECT_NEAR(values.relativeHeight, 0.5 / 3, 1e-12);
    EXPECT_FALSE(values.fitToText);
    EXPECT_NEAR(group.boundingRect().width(), 1000, 1e-9);
    EXPECT_NEAR(group.boundingRect().height(), 500, 1e-9);
    // The size is worked out by the group, so it must be handed back to the store, and in a single
    // commit.
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(stage.store->commits[0].call, "ApplyShape");
    EXPECT_NEAR(stage.Sent()->RenderingSettings().relativeWidth, 0.25, 1e-12);
}

TEST(BalloonGroupItemTest, ASizedBalloonThatNeedNotFitATextIsLeftAsItIs)
{
    BalloonStage stage;
    BalloonGroupItem& group = stage.Make(Balloon("ellipse", 0.1, 0.2));
    // No commit at all: merely showing a finished balloon must not write to the document.
    EXPECT_TRUE(stage.store->commits.empty());
    EXPECT_DOUBLE_EQ(group.GetSettingsTyped().RenderingSettings().relativeWidth, 0.1);
    EXPECT_DOUBLE_EQ(group.GetSettingsTyped().RenderingSettings().relativeHeight, 0.2);
}

TEST(BalloonGroupItemTest, FittingATextScalesThePictureSoItsTextAreaHoldsTheTextWithinItsAspectLimits)
{
    // The expected sizes are written as text x picture / text area. The circle is 200 x 200 with a
    // text area of 130 x 130, the ellipse 200 x 100 with one of 140 x 60. The limits apply to
    // height / width. For the ellipse, 400 x 150 gives 571.4 x 250, a ratio of 0.44, which stays.
    // 800 x 150 gives 1142.9 x 250, or 0.22, so the height rises to 0.4 x 1142.9 = 457.1. 200 x
    // 300 gives 285.7 x 500, or 1.75, so the width rises to 500 / 0.9 = 555.6.
    const struct
    {
        const char* label;
        const char* name;
        QSizeF text;
        QSizeF expected;
    } rows[] = {
        // Two points: no limits, the whole picture scaled by text / text area per axis.
        {"circle", "circle", {400, 150}, {400 * 200 / 130.0, 150 * 200 / 130.0}},
        // Three points, the ratio within [0.4, 0.9]: as it is.
        {"ellipse within", "ellipse", {400, 150}, {400 * 200 / 140.0, 150 * 100 / 60.0}},
        // Below 0.4: taller.
        {"ellipse flat", "ellipse", {800, 150}, {800 * 200 / 140.0, 0.4 * 800 * 200 / 140.0}},
        // Above 0.9: wider.
        {"ellipse tall", "ellipse", {200, 300}, {300 * 100 / 60.0 / 0.9, 300 * 100 / 60.0}},
        // No picture (not a preset name): both sides 1.1 times the text's.
        {"no picture", "../circle", {400, 150}, {440, 165}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        BalloonStage stage;
        // The text's size goes in as a fraction of the frame, 400 x 150 becoming 0.1 x 0.05, and
        // the group replaces it with the balloon's size.
        BalloonGroupItem& group =
            stage.Make(Balloon(row.name, row.text.width() / W, row.text.height() / H, true));
        const auto& values = group.GetSettingsTyped().RenderingSettings();
        EXPECT_NEAR(values.relativeWidth * W, row.expected.width(), 1e-6);
        EXPECT_NEAR(values.relativeHeight * H, row.expected.height(), 1e-6);
        // The flag has to be cleared along with the new size, in the group and in what it sends.
        // Left set, the next reading of the record would take the balloon's size for a text's and
        // grow it again.
        EXPECT_FALSE(values.fitToText);
        ASSERT_NE(stage.Sent(), nullptr);
        EXPECT_FALSE(stage.Sent()->RenderingSettings().fitToText);
    }
}

TEST(BalloonGroupItemTest, ARecordSizedBeforeStoringIsWhatTheGroupMakesOfItAndTheGroupSendsNothing)
{
    // Sizing can happen in two places, in the group or in SizeBeforeStoring, and each row demands
    // the same result from both. The last column is the expected return value, true when the
    // record was changed.
    const struct
    {
        const char* label;
        DovizIded::BalloonInfo record;
        bool sized;
    } rows[] = {
        {"unsized", Balloon("ellipse"), true},
        {"around a text", Balloon("ellipse", 800 / W, 150 / H, true), true},
        {"around a text, no picture", Balloon("../circle", 400 / W, 150 / H, true), true},
        {"sized", Balloon("heart", 0.1, 0.2), false},
    };
    Conf::FrameInfo frame;
    frame.width = static_cast<std::uint32_t>(W);
    frame.height = static_cast<std::uint32_t>(H);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        BalloonStage byGroup;
        const DovizIded::BalloonInfo& grown = byGroup.Make(row.record).GetSettingsTyped();
        // A copy, because SizeBeforeStoring works on the record in place and the row is const.
        DovizIded::BalloonInfo record = row.record;
        EXPECT_EQ(BalloonGroupItem::SizeBeforeStoring(record, frame), row.sized);
        EXPECT_TRUE(record.RenderingSettings() == grown.RenderingSettings());
        EXPECT_DOUBLE_EQ(record.position.x, grown.position.x);
        EXPECT_DOUBLE_EQ(record.position.y, grown.position.y);
        BalloonStage stored;
        // A second stage receives the finished record; with nothing left to work out, its group
        // must stay silent.
        stored.Make(record);
        EXPECT_TRUE(stored.store->commits.empty());
    }
}

TEST(BalloonGroupItemTest, TurningWrapsOnlyOutsideTheHalfTurnAndResizingByZeroOnlyPlacesAgain)
{
    BalloonStage stage;
    DovizIded::BalloonInfo record = Balloon("heart", 0.1, 0.1);
    record.position.angle = 175;
    BalloonGroupItem& group = stage.Make(record);
    // 175 + 5 = 180 is kept with its sign. Going on by 10 gives 190, which wraps to -170. After
    // SetRotation(175) the same step gives 185, so -175, which also shows that Rotate starts from
    // the angle SetRotation stored.
    group.Rotate(5);
    EXPECT_EQ(group.GetSettings().position.angle, 180.0);
    group.Rotate(10);
    EXPECT_NEAR(group.GetSettings().position.angle, -170, 1e-9);
    group.SetRotation(175);
    group.Rotate(10);
    EXPECT_NEAR(group.GetSettings().position.angle, -175, 1e-9);

    const QRectF before = group.sceneBoundingRect();
    const auto values = group.GetSettingsTyped().RenderingSettings();
    // The point passed along must have no effect when the amount is zero.
    group.Resize(0.0, QPointF(123, 456));
    EXPECT_EQ(group.GetSettingsTyped().RenderingSettings(), values);
    EXPECT_EQ(group.sceneBoundingRect(), before);
    // The corner grip grows the diagonal by twice the amount.
    const double diagonal = std::hypot(group.boundingRect().width(), group.boundingRect().height());
    // The sides are 0.1 x 4000 = 400 and 0.1 x 3000 = 300, a diagonal of 500; an amount of 50
    // makes it 600.
    group.Resize(50.0, QPointF());
    EXPECT_NEAR(std::hypot(group.boundingRect().width(), group.boundingRect().height()), diagonal + 100,
                1e-6);
}

TEST(BalloonGroupItemTest, ClosingHidesAndCommitsItAndAHiddenRecordLeavesThePictureAlone)
{
    BalloonStage stage;
    BalloonGroupItem& group = stage.Make(Balloon("heart", 0.1, 0.1));
    group.Close();
    EXPECT_FALSE(group.isVisible());
    // The balloon came with a size, so making it sent nothing and this commit stems from Close.
    // Closing is stored as a record with saved set to false, not as a removal.
    ASSERT_NE(stage.Sent(), nullptr);
    EXPECT_FALSE(stage.Sent()->saved);
    DovizIded::BalloonInfo hidden = Balloon("sticker", 0.1, 0.1);
    hidden.saved = false;
    // The hidden record names another preset, so a picture loaded for it would show up in
    // LoadedName.
    group.Setup(hidden);
    EXPECT_FALSE(group.isVisible());
    EXPECT_EQ(group.GetBalloonItem()->LoadedName(), "heart");
}

// Paints the item's children straight into an image, without a scene, so two states can be
// compared pixel by pixel. A new QImage has undefined content, so without the transparent fill
// equal drawings could differ.
QImage Drawn(BalloonItem& item)
{
    QImage image(item.boundingRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    for (QGraphicsItem* child : item.childItems())
        child->paint(&painter, &option, nullptr);
    return image;
}

TEST(BalloonGroupItemTest, OpacityIsDrawnAtTheNextSetupAndTheSizeHasALowerLimit)
{
    BalloonStage stage;
    BalloonGroupItem& group = stage.Make(Balloon("circle", 0.02, 0.02));
    const QImage before = Drawn(*group.GetBalloonItem());
    // The value reaches the record's alpha unscaled, while the picture stays as it was until Setup
    // runs with that record.
    group.SetOpacity(60);
    EXPECT_EQ(group.GetSettingsTyped().RenderingSettings().color.a, 60);
    EXPECT_EQ(Drawn(*group.GetBalloonItem()), before);
    group.Setup(group.GetSettingsTyped());
    EXPECT_NE(Drawn(*group.GetBalloonItem()), before);

    // Both sides stop at 20 pixels, so the shortest diagonal is sqrt(20 x 20 + 20 x 20) =
    // sqrt(800), about 28.3. This balloon, 80 x 60 pixels, lies above the limit and keeps its
    // size.
    EXPECT_EQ(group.GetMetrics().minSize(), QSizeF(20, 20));
    EXPECT_NEAR(group.GetMetrics().minDiagonal(), std::sqrt(800.0), 1e-9);
    EXPECT_NEAR(group.GetMetrics().size().width(), 0.02 * W, 1e-6);
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

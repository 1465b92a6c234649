// The scene's renderers over an image, apart from the document: which records they are offered, what
// leaves the table, what moves with a grown image, and the collage composed before them.

#include "DocumentTestSupport.h"

#include "Shapes/ShapeRendering.h"

#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

ShapeEntry EntryOf(ShapeInfoBase* record, std::int32_t id, bool saved = true)
{
    record->id = id;
    record->imageId = id;
    record->position.x = 0.5;
    record->position.y = 0.5;
    record->SetSaved(saved);
    return {ShapeInfoBase::ConstPtr(record), nullptr, 0};
}

// Answers each record it is offered with answer (NotHandled when it gives no frame), noting the record's
// kind and the working frame at the time.
class Renderer : public IShapeRenderer
{
public:
    using Answer = std::function<Result(const SP<const Proc::IDataVideo>& source, const ShapeInfo& shape)>;

    Renderer(Answer answer, const SP<Proc::IDataVideo>& working)
        : m_answer(std::move(answer)), m_working(working)
    {
    }

    Result Render(const SP<const Proc::IDataVideo>& source, const ShapeInfo& shape) const override
    {
        offered.push_back(shape->GetShapeType());
        workingSeen.push_back(m_working.get() == source.get());
        return m_answer(source, shape);
    }

    mutable std::vector<std::int32_t> offered;
    mutable std::vector<bool> workingSeen;

private:
    Answer m_answer;
    const SP<Proc::IDataVideo>& m_working;
};

// Only saved records are offered, in store order, each over the image as it is then (the working frame);
// without a handled record nothing changes and the working frame is cleared.
TEST(ShapeRenderingTest, UnhandledRecordsLeaveTheTableAsItIs)
{
    const ShapeTable table = {EntryOf(new BorderInfo(), 0), EntryOf(new TextInfo(), 1, false),
                              EntryOf(new TextInfo(), 2)};
    const SP<Proc::IDataVideo> image = MakePicture(8, 6);
    SP<Proc::IDataVideo> working;
    const Renderer renderer([](const auto&, const auto&) { return IShapeRenderer::Result::NotHandled(); },
                            working);
    const ShapeRendering::Applied applied = ShapeRendering::Apply(renderer, table, image, working);
    EXPECT_EQ(renderer.offered, (std::vector<std::int32_t>{ShapeTypeBorder, ShapeTypeText}));
    EXPECT_EQ(renderer.workingSeen, (std::vector<bool>{true, true}));
    EXPECT_EQ(applied.table, nullptr);
    EXPECT_EQ(applied.image.get(), image.get());
    EXPECT_FALSE(applied.collage);
    EXPECT_EQ(working, nullptr);
}

// A record rendered in place leaves the table and nothing else changes; a result beyond the image grows
// it and the records left are moved with the image; after a collage its cells leave too.
TEST(ShapeRenderingTest, RenderedRecordsLeaveAndTheOthersFollowTheImage)
{
    struct Case
    {
        const char* name;
        std::int32_t kind;
        // The result's rectangle; empty: the image itself in place.
        cv::Rect rect;
        std::vector<bool> savedAfter;
        bool othersMoved;
        bool collage;
    };
    const std::vector<Case> cases = {
        {"a border in place", ShapeTypeBorder, {}, {false, true, true}, false, false},
        {"a border grows the image", ShapeTypeBorder, {-2, -1, 10, 7}, {false, true, true}, true, false},
        {"a collage", ShapeTypeCollage, {}, {true, false, false}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapeTable table = {EntryOf(new BorderInfo(), 0), EntryOf(new CollageInfo(), 1),
                                  EntryOf(new TranscalableImageInfo(), 2)};
        const SP<Proc::IDataVideo> image = MakePicture(8, 6);
        SP<Proc::IDataVideo> working;
        const Renderer renderer(
            [&](const SP<const Proc::IDataVideo>&, const ShapeInfo& shape) {
                if (shape->GetShapeType() != c.kind)
                    return IShapeRenderer::Result::NotHandled();
                if (c.rect.empty())
                    return IShapeRenderer::Result{image, 0, 0, 8, 6};
                return IShapeRenderer::Result{MakePicture(static_cast<std::uint32_t>(c.rect.width),
                                                          static_cast<std::uint32_t>(c.rect.height)),
                                              c.rect.x, c.rect.y, c.rect.width, c.rect.height};
            },
            working);
        const ShapeRendering::Applied applied = ShapeRendering::Apply(renderer, table, image, working);
        ASSERT_NE(applied.table, nullptr);
        EXPECT_EQ(applied.collage, c.collage);
        EXPECT_EQ(working, nullptr);
        EXPECT_EQ(applied.image.get() == image.get(), c.rect.empty());
        for (std::size_t i = 0; i < table.size(); ++i) {
            const ShapeInfoBase& after = *(*applied.table)[i].record;
            EXPECT_EQ(after.IsSaved(), c.savedAfter[i]) << i;
            if (!after.IsSaved())
                continue;
            EXPECT_EQ(&after != table[i].record.get(), c.othersMoved) << i;
            EXPECT_EQ(after.position.x != 0.5, c.othersMoved) << i;
        }
    }
}

// The first saved collage is composed over a canvas of the frame's size before the renderers run; without
// a saved collage the frame is used as it is.
TEST(ShapeRenderingTest, OnlyASavedCollageIsComposedOverACanvas)
{
    const SP<Proc::IDataVideo> frame = MakePicture(9, 7);
    const ShapeTable none = {EntryOf(new BorderInfo(), 0)};
    const ShapeTable removed = {EntryOf(new CollageInfo(), 0, false)};
    const ShapeTable collage = {EntryOf(new CollageInfo(), 0), EntryOf(new TranscalableImageInfo(), 1)};
    EXPECT_EQ(ShapeRendering::FinishedFrame(frame, none).get(), frame.get());
    EXPECT_EQ(ShapeRendering::FinishedFrame(frame, removed).get(), frame.get());
    const SP<Proc::IDataVideo> composed = ShapeRendering::FinishedFrame(frame, collage);
    ASSERT_NE(composed, nullptr);
    EXPECT_NE(composed.get(), frame.get());
    EXPECT_EQ(composed->GetFrameInfo()->width, 9u);
    EXPECT_EQ(composed->GetFrameInfo()->height, 7u);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor

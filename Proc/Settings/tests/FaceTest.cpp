/*
 * Pins down the face record: what equality covers, how the parts are joined into one point list,
 * how the full-frame corners are computed and kept, and how the text form is written and read.
 * Most tests start from one synthetic face with distinct coordinates, so a swapped or dropped part
 * shows up. The reading tests also fix what a record holds after input that is oversized or cut
 * short.
 */
#include <PictureParams/Face.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Zelbor {
namespace Proc {
namespace {

using Points = Face::Points;

// Point i is (x + i, y + 2i), so Line(100, 50, 17) runs from (100, 50) to (116, 82). A count of 0
// gives an empty list.
Points Line(int x, int y, int count)
{
    Points points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(x + i, y + 2 * i);
    return points;
}

// A 68-point record: outline 17, eyebrows 5 + 5, nose 4 + 5, eyes 6 + 6, mouth 12 + 8.
Face MakeFace(const Face::Point& firstEyePoint = {-1, -1}, const Face::Point& secondEyePoint = {-1, -1})
{
    return Face(
        Face::Outline(Line(100, 50, 17)), Face::Eyebrows(Line(110, 60, 5), Line(150, 60, 5)),
        Face::Nose(Line(130, 80, 4), Line(125, 95, 5)),
        Face::Eyes(Face::Eye(Line(112, 70, 6), firstEyePoint), Face::Eye(Line(152, 70, 6), secondEyePoint)),
        Face::Mouth(Line(120, 120, 12), Line(125, 122, 8)), {{90, 20}, {320, 270}});
}

TEST(FaceTest, DefaultRecordIsEmptyWithUnsetEyePoints)
{
    const Face face;
    EXPECT_TRUE(face.outline.points.empty());
    EXPECT_TRUE(face.mouth.second.empty());
    EXPECT_EQ(face.eyes.first.point, Face::Point(-1, -1));
    EXPECT_EQ(face.eyes.second.point, Face::Point(-1, -1));
    EXPECT_EQ(face.rectangle, Face::Rectangle({0, 0}, {0, 0}));
    EXPECT_EQ(face.GetFullFramePoints(), Face::Rectangle({0, 0}, {0, 0}));
}

TEST(FaceTest, EqualityIgnoresTheRectangleButNotAnyPointOrEyePoint)
{
    const Face face = MakeFace();
    Face other = face;
    // Only the rectangle changes here, so the record must still compare equal; tests that care
    // about the rectangle have to check it separately.
    other.rectangle = {{1, 2}, {3, 4}};
    EXPECT_TRUE(face == other);

    other = face;
    other.mouth.second.back().y += 1;
    EXPECT_FALSE(face == other);

    other = face;
    other.eyes.second.point = {5, 5};
    EXPECT_FALSE(face == other);

    other = face;
    other.nose.first.pop_back();
    EXPECT_TRUE(face != other);
}

TEST(FaceTest, AllPointsAppendEyePointsOnlyWhenBothAreSet)
{
    EXPECT_EQ(MakeFace().GetAllPoints().size(), 68u);
    // The second eye point has a negative x, so it counts as unset, and then the first one is
    // dropped as well although it is set.
    EXPECT_EQ(MakeFace({3, 4}, {-1, 7}).GetAllPoints().size(), 68u);

    // Zero is a valid coordinate, so (0, 7) counts as set and both points follow the 68 others, at
    // indexes 68 and 69.
    const Points all = MakeFace({3, 4}, {0, 7}).GetAllPoints();
    ASSERT_EQ(all.size(), 70u);
    EXPECT_EQ(all[0], Face::Point(100, 50));
    EXPECT_EQ(all[17], Face::Point(110, 60));
    EXPECT_EQ(all[68], Face::Point(3, 4));
    EXPECT_EQ(all[69], Face::Point(0, 7));
}

TEST(FaceTest, FullFramePointsWidenTheOutlineAndTakeTheRectangleTop)
{
    Face face;
    face.outline.points = {{100, 150}, {300, 50}, {200, 250}};
    face.rectangle = {{90, 20}, {310, 300}};
    // The outline spans x 100 to 300 and y 50 to 250. Left, right and bottom move out by 10, to
    // 90, 310 and 260, while the top is the rectangle's 20; the rectangle's bottom of 300 plays no
    // part.
    EXPECT_EQ(face.GetFullFramePoints(), Face::Rectangle({90, 20}, {310, 260}));

    face.outline.points = {{0, 0}};
    // The first result is kept, so replacing the outline afterwards does not change the answer.
    EXPECT_EQ(face.GetFullFramePoints(), Face::Rectangle({90, 20}, {310, 260}));
}

TEST(FaceTest, OnePointOutlineIsRecomputedOnlyWhileItsCornersCoincide)
{
    Face face;
    face.outline.points = {{10, 10}};
    face.rectangle.first = {0, 3};
    // A single point has no extent, so nothing is widened; the corners still differ in y, 3
    // against 10, which is enough for the result to be kept.
    EXPECT_EQ(face.GetFullFramePoints(), Face::Rectangle({10, 3}, {10, 10}));
    face.outline.points = {{40, 40}};
    EXPECT_EQ(face.GetFullFramePoints(), Face::Rectangle({10, 3}, {10, 10}));

    Face degenerate;
    degenerate.outline.points = {{10, 10}};
    degenerate.rectangle.first = {0, 10};
    // The top equals the point's y, so both corners are (10, 10). Coinciding corners count as not
    // yet computed, and the next call works from the new outline.
    EXPECT_EQ(degenerate.GetFullFramePoints(), Face::Rectangle({10, 10}, {10, 10}));
    degenerate.outline.points = {{40, 40}};
    EXPECT_EQ(degenerate.GetFullFramePoints(), Face::Rectangle({40, 10}, {40, 40}));
}

TEST(FaceTest, WrittenRecordReadsBackEqualWithItsRectangle)
{
    const Face face = MakeFace({113, 72}, {153, 71});
    std::stringstream text;
    text << face;

    Face read;
    text >> read;
    EXPECT_FALSE(text.fail());
    EXPECT_TRUE(read == face);
    EXPECT_EQ(read.rectangle, face.rectangle);
}

TEST(FaceTest, EmptyRecordWritesZeroAndABlankLinePerList)
{
    Face face;
    face.rectangle = {{1, 2}, {3, 4}};
    std::ostringstream text;
    text << face;

    const std::string list = "0\n\n";
    const std::string eyePoint = "-1 -1\n";
    // Six lists come before the first eye point: the outline, two eyebrows, two nose parts and the
    // first eye. The second eye then brings its list and point, and two mouth lists end the
    // record.
    EXPECT_EQ(text.str(), "1 2\n3 4\n\n" + list + list + list + list + list + list + eyePoint + list +
                              eyePoint + list + list);
}

TEST(FaceTest, ReaderTakesWhitespaceAsSeparator)
{
    // Splits into the rectangle 5 6 7 8, an outline of one point 9 9, four empty lists, an empty
    // eye list with point 2 2, another with 3 3, and two empty mouth lists.
    std::istringstream text("5 6 7 8 1 9 9 0 0 0 0 0 2 2 0 3 3 0 0");
    Face face;
    text >> face;
    EXPECT_FALSE(text.fail());
    EXPECT_EQ(face.rectangle, Face::Rectangle({5, 6}, {7, 8}));
    EXPECT_EQ(face.outline.points, Points({{9, 9}}));
    EXPECT_EQ(face.eyes.first.point, Face::Point(2, 2));
    EXPECT_EQ(face.eyes.second.point, Face::Point(3, 3));
}

TEST(FaceTest, HugeCountFailsTheStreamWithoutAllocating)
{
    const Face before = MakeFace();
    Face face = before;
    std::istringstream text("1 2\n3 4\n\n9223372036854775808\n1 1\n");
    text >> face;
    EXPECT_TRUE(text.fail());
    EXPECT_TRUE(face == before);
    // The rectangle comes before the bad count and was read whole, so it is replaced; the equality
    // check above cannot show this.
    EXPECT_EQ(face.rectangle, Face::Rectangle({1, 2}, {3, 4}));
    EXPECT_EQ(face.outline.points.capacity(), before.outline.points.capacity());
}

TEST(FaceTest, CountAboveTheLimitFailsAndOneAtItDoesNot)
{
    Face face;
    std::istringstream over("0 0 0 0 " + std::to_string(Face::MAX_LIST_SIZE + 1));
    over >> face;
    EXPECT_TRUE(over.fail());

    // At the limit the count is accepted; the missing points end the reading instead.
    std::istringstream at("0 0 0 0 " + std::to_string(Face::MAX_LIST_SIZE) + " 1 1");
    at >> face;
    EXPECT_TRUE(at.fail());
    EXPECT_TRUE(face.outline.points.empty());
}

TEST(FaceTest, TruncatedInputKeepsThePartsReadWhole)
{
    const Face source = MakeFace({113, 72}, {153, 71});
    std::stringstream full;
    full << source;
    const std::string text = full.str();
    // Cut inside the second nose part: outline and eyebrows are taken, the nose and later parts stay.
    const std::string cut = text.substr(0, text.find("125 95"));

    Face face;
    std::istringstream input(cut);
    input >> face;
    EXPECT_TRUE(input.fail());
    EXPECT_EQ(face.outline.points, source.outline.points);
    EXPECT_EQ(face.eyebrows.second, source.eyebrows.second);
    // The first nose list was complete in the input, but the nose is taken as a whole, so the cut
    // in its second list discards both.
    EXPECT_TRUE(face.nose.first.empty());
    EXPECT_EQ(face.eyes.first.point, Face::Point(-1, -1));
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor

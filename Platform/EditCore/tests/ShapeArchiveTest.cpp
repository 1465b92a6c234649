// The saved shapes of a document: what is written once stays shared when read back, the pictures keep
// their names and stamps, and whatever does not hold together is refused before anything is returned.

#include "DocumentTestSupport.h"

#include "Shapes/ShapeArchive.h"

#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerProperty.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

using Frames = std::map<std::string, SP<Proc::IDataVideo>>;

// The id doubles as imageId, and x tells apart two records of one id: Record(1, 0.5, true) and
// Record(1, 0.75, true) stand for one shape before and after a move. The result points to a
// constant record, so tables can share it without one changing what another holds.
ShapeInfoBase::ConstPtr Record(std::int32_t id, double x, bool text)
{
    ShapeInfoBase::Ptr record = text ? ShapeInfoBase::Ptr(new TextInfo(IToolsId::NoTool))
                                     : ShapeInfoBase::Ptr(new BorderInfo(IToolsId::NoTool));
    record->id = id;
    record->imageId = id;
    record->position.x = x;
    return record;
}

// The table pointer is kept as it is, so steps built from one pointer share one table, which the
// count of written tables below relies on.
ShapeStep StepOf(const ShapeTablePtr& table, bool clears = false)
{
    ShapeStep step;
    step.table = table;
    step.clearsCustomFrames = clears;
    return step;
}

// Each call gives an empty node of its own. Save fills it and Load reads the same node, without a
// text form in between.
SP<RudidUtil::SerializerProperty> Node()
{
    return RudidUtil::SerializerProperty::Create(Core::Property("shapes"));
}

// Records and pictures shared between tables and tables shared between steps are written once and come
// back shared; a step without a table of its own, or one the history no longer holds, gets none.
TEST(ShapeArchiveTest, WhatIsSharedIsWrittenOnceAndComesBackShared)
{
    const SP<Proc::IDataVideo> first = MakePicture(6, 4, 1);
    const SP<Proc::IDataVideo> second = MakePicture(3, 5, 2);
    const ShapeInfoBase::ConstPtr border = Record(0, 0.25, false);
    const ShapeInfoBase::ConstPtr text = Record(1, 0.5, true);
    // Has the id of text but another position, so it must be written as a record of its own;
    // merging records by id would lose the move.
    const ShapeInfoBase::ConstPtr moved = Record(1, 0.75, true);
    const auto before =
        std::make_shared<const ShapeTable>(ShapeTable{{border, first, 3}, {text, nullptr, 0}});
    // Shares the border record and its picture with the table before by pointer, while the second
    // entry brings a new record, a new picture and revision 7.
    const auto after = std::make_shared<const ShapeTable>(ShapeTable{{border, first, 3}, {moved, second, 7}});
    const auto gone = std::make_shared<const ShapeTable>(ShapeTable{{border, second, 9}});
    // A saved step is told by its place in this list, so 14 is place 3. Id 12 has no entry in
    // steps, and 99 below is not in the list; neither may come back with a table.
    const std::vector<std::uint64_t> ids = {11, 12, 13, 14};
    ShapeArchive::Steps steps;
    steps[11] = StepOf(before);
    steps[13] = StepOf(before);
    steps[14] = StepOf(after, true);
    steps[99] = StepOf(gone);

    const SP<RudidUtil::SerializerProperty> node = Node();
    Frames frames;
    std::map<std::string, std::string> stamps;
    ShapeArchive::Save(node, frames, stamps, ids, steps, 5, 10);
    // The three records are border, text and moved, and the two tables are before and after. The
    // table gone belongs to step 99 alone, so it is not written and its revision 9 yields no
    // stamp.
    EXPECT_EQ(node->GetCollection("records")->Count(), 3u);
    EXPECT_EQ(node->GetCollection("tables")->Count(), 2u);
    EXPECT_EQ(node->GetCollection("steps")->Count(), 3u);
    ASSERT_EQ(frames.size(), 2u);
    // Pictures are numbered in the order the tables bring them up, and the map holds the very
    // objects, not copies. The number in a stamp is the entry's revision instead, so shape-1
    // carries shape7.
    EXPECT_EQ(frames["shape-0"].get(), first.get());
    EXPECT_EQ(frames["shape-1"].get(), second.get());
    EXPECT_EQ(stamps, (std::map<std::string, std::string>{{"shape-0", "shape3"}, {"shape-1", "shape7"}}));

    // Load needs the ids in the order given to Save, since it turns the saved places back into ids
    // through them.
    const ShapeArchive::Loaded loaded = ShapeArchive::Load(node, frames, ids);
    EXPECT_EQ(loaded.nextId, 5);
    EXPECT_EQ(loaded.nextRevision, 10);
    ASSERT_EQ(loaded.steps.size(), 3u);
    ASSERT_EQ(loaded.steps.count(12), 0u);
    const ShapeTablePtr& read = loaded.steps.at(11).table;
    EXPECT_EQ(loaded.steps.at(13).table.get(), read.get());
    EXPECT_FALSE(loaded.steps.at(11).clearsCustomFrames);
    EXPECT_TRUE(loaded.steps.at(14).clearsCustomFrames);
    const ShapeTable& last = *loaded.steps.at(14).table;
    ASSERT_EQ(read->size(), 2u);
    ASSERT_EQ(last.size(), 2u);
    // Pointers are compared here because two equal copies would pass a comparison by value.
    // Against the originals only contents are compared, as the records read are new objects.
    EXPECT_EQ((*read)[0].record.get(), last[0].record.get());
    EXPECT_EQ((*read)[0].frame.get(), last[0].frame.get());
    EXPECT_TRUE(*(*read)[0].record == *border);
    EXPECT_TRUE(*(*read)[1].record == *text);
    EXPECT_TRUE(*last[1].record == *moved);
    EXPECT_EQ((*read)[1].frame.get(), nullptr);
    EXPECT_EQ(last[1].revision, 7);
    EXPECT_EQ(Checksum(*last[1].frame), Checksum(*second));
}

// A stamp names one picture only: a second picture under the same revision goes without one. Pictures
// lists each picture once, in the order Save names them.
TEST(ShapeArchiveTest, AStampNamesOnePictureOnly)
{
    const SP<Proc::IDataVideo> first = MakePicture(4, 4, 1);
    const SP<Proc::IDataVideo> second = MakePicture(4, 4, 2);
    // The first entry claims shape4 for its picture. The second has another picture under revision
    // 4, so it gets an empty stamp. The last two repeat pictures already listed and add nothing,
    // leaving two results from four entries.
    const auto table = std::make_shared<const ShapeTable>(ShapeTable{{Record(0, 0.1, false), first, 4},
                                                                     {Record(1, 0.2, false), second, 4},
                                                                     {Record(2, 0.3, false), first, 4},
                                                                     {Record(3, 0.4, true), second, 0}});
    ShapeArchive::Steps steps;
    steps[1] = StepOf(table);
    const std::vector<ShapeArchive::Picture> pictures = ShapeArchive::Pictures({1}, steps);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].frame.get(), first.get());
    EXPECT_EQ(pictures[0].stamp, "shape4");
    EXPECT_EQ(pictures[1].frame.get(), second.get());
    EXPECT_EQ(pictures[1].stamp, "");
}

// Damaged saved shapes are refused with OpenExceptionTirvane, each for what does not hold together.
TEST(ShapeArchiveTest, DamagedShapesAreRefused)
{
    using Write = std::function<void(RudidUtil::ISerializer & node)>;
    // Adds one sound record, so that index 0 is valid and a case fails for its table or step and
    // not for want of a record.
    const auto record = [](RudidUtil::ISerializerCollection& records) {
        records.AddElement()->WriteObject("record", ShapeInfo(*Record(0, 0.5, false)));
    };
    // Writes one table with one entry. A null picture leaves the key out altogether, which is how
    // an entry without a picture is saved, unlike a name that leads nowhere.
    const auto entry = [](RudidUtil::ISerializer& node, int index, const char* picture) {
        const SP<RudidUtil::ISerializer> element =
            node.CreateCollection("tables")->AddElement()->CreateCollection("entries")->AddElement();
        element->WriteInt("record", index);
        if (picture != nullptr)
            element->WriteString("picture", picture);
    };
    // The index is a place in the list of ids given to Load, not an id, and the table is a place
    // in the saved tables.
    const auto step = [](RudidUtil::ISerializer& node, int index, int table) {
        const SP<RudidUtil::ISerializer> element = node.CreateCollection("steps")->AddElement();
        element->WriteInt("step", index);
        element->WriteInt("table", table);
    };
    struct Case
    {
        const char* name;
        Write write;
    };
    const std::vector<Case> cases = {
        {"a record without its record",
         [](RudidUtil::ISerializer& node) {
             node.CreateCollection("records")->AddElement()->WriteInt("other", 1);
         }},
        {"an entry naming no record", [&](RudidUtil::ISerializer& node) { entry(node, 0, nullptr); }},
        {"an entry naming a record past the end",
         [&](RudidUtil::ISerializer& node) {
             record(*node.CreateCollection("records"));
             entry(node, 1, nullptr);
         }},
        {"an entry naming a negative record",
         [&](RudidUtil::ISerializer& node) {
             record(*node.CreateCollection("records"));
             entry(node, -1, nullptr);
         }},
        {"a picture that is not there",
         [&](RudidUtil::ISerializer& node) {
             // Record 0 exists, so the name is the only thing wrong: the frames passed to Load
             // hold shape-0 alone.
             record(*node.CreateCollection("records"));
             entry(node, 0, "shape-7");
         }},
        {"a step past the history",
         [&](RudidUtil::ISerializer& node) {
             record(*node.CreateCollection("records"));
             entry(node, 0, nullptr);
             // Load is given two ids, so places 0 and 1 exist and 2 is the first one past the end.
             step(node, 2, 0);
         }},
        {"a step naming no table",
         [&](RudidUtil::ISerializer& node) {
             record(*node.CreateCollection("records"));
             entry(node, 0, nullptr);
             // One table is saved, so 0 is its only valid number and 1 is just past it.
             step(node, 0, 1);
         }},
        {"a step without an index",
         [&](RudidUtil::ISerializer& node) {
             record(*node.CreateCollection("records"));
             entry(node, 0, nullptr);
             node.CreateCollection("steps")->AddElement()->WriteInt("table", 0);
         }},
    };
    StartRuntime();
    const Frames frames = {{"shape-0", MakePicture(2, 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case keeps the collections of one case from completing or spoiling
        // the next.
        const SP<RudidUtil::SerializerProperty> node = Node();
        c.write(*node);
        EXPECT_THROW(ShapeArchive::Load(node, frames, {21, 22}), OpenExceptionTirvane);
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor

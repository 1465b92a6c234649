/*
 * Checks the shape records and the handles that hold them: casts, kind bits, serialization,
 * copying and geometry. Most tests loop over one table of kinds, create a default record by class
 * id and, where content matters, move its fields off their defaults. The text helpers write a
 * handle under the key "shape" and read it back from there, so both sides must keep that key. A
 * kind added to the library has to be added to the table of kinds and to the field changes, or its
 * own fields go unchecked.
 */
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/DovizIdedShapeInfoBadCast.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/IShapeRenderer.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Unequal even to itself, so a record holding it equals its copy only if the comparison treats two
// such values as the same.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Gives every field of the record, base and rendering settings, a value away from its default.
void ChangeFields(ShapeInfoBase& record)
{
    // The tool set here and the id 17 below are checked again after Reset, which has to keep both.
    record.SetCurrentTool(IToolsId::Collage);
    record.SetPreserveToolIdOnUndo(true);
    record.name = "Preset 1";
    record.saved = false;
    record.id = 17;
    record.stackOrder = 42.5;
    record.changeRole = 2;
    record.position = {0.25, 0.75, -30.0, true};
    record.scale = ScaleType(0.5, 2.0);
    record.imageId = 9;
    // The casts pick the block for the record's own kind. A kind without a block would have just
    // its base fields changed, and a setting forgotten by its serialization would go unnoticed.
    if (auto* text = dynamic_cast<TextInfo*>(&record)) {
        TextInfoDetails::RenderingType& r = text->RenderingSettings();
        r.textColor = Proc::Color(1, 2, 3, 4);
        r.outlineColor = Proc::Color(5, 6, 7, 8);
        r.scale = ScaleType(1.5, 1.0);
        r.shear = ShearType(0.1, 0.0);
        r.projection = ProjectionType(0.0, 12.0);
        r.carriedReal = 0.5;
        r.outlineThickness = 0.25;
        r.carriedInteger = 3;
        r.carriedReals = {1.5, -2.0};
        r.borderColor = Proc::Color(9, 10, 11, 12);
        r.borderThickness = 0.125;
        r.backgroundColor = Proc::Color(13, 14, 15, 16);
        // The line break and the two-byte UTF-8 letter show that escaping and encoding survive the
        // way through text.
        r.text = "Hello\nw\xc3\xb6rld";
        r.alignment = 2;
        r.fontFamily = "Serif";
        r.fontSize = 48;
        r.fontStyle = 5;
        r.letterAngle = 10.0;
        r.deformationType = 3;
        r.deformationStrength = 0.6;
        r.width = 300.0;
        r.height = 120.0;
    }
    if (auto* pixmap = dynamic_cast<PixmapInfo*>(&record)) {
        PixmapInfoDetails::RenderingType& r = pixmap->RenderingSettings();
        r.outlineColor = Proc::Color(200, 100, 50, 255);
        r.outlineThickness = 0.05;
        r.isRectangular = false;
        r.roundingRadius = 0.5;
        r.shadowEnabled = true;
        r.shadowColor = Proc::Color(10, 20, 30, 255);
        r.shadowBlur = 0.4;
        r.shadowOffsetX = 2;
        r.shadowOffsetY = 0;
        r.opacity = 128;
    }
    if (auto* foreground = dynamic_cast<ForegroundInfo*>(&record)) {
        ForegroundInfoDetails::RenderingType& r = foreground->RenderingSettings();
        r.edgeBlur = 3;
        r.edgeShift = -2;
        r.adaptation = 50;
        r.renderByDrawer = false;
    }
    if (auto* balloon = dynamic_cast<BalloonInfo*>(&record)) {
        BalloonInfoDetails::RenderingType& r = balloon->RenderingSettings();
        r.color = Proc::Color(255, 0, 0, 128);
        r.relativeWidth = 0.25;
        r.relativeHeight = 0.1;
        r.fitToText = true;
    }
    if (auto* lasso = dynamic_cast<LassoInfo*>(&record)) {
        LassoInfoDetails::RenderingType& r = lasso->RenderingSettings();
        LassoInfoDetails::Lasso first;
        first.points = {{1, 2, true}, {30, 2, false}, {30, 40, true}};
        LassoInfoDetails::Lasso second;
        second.points = {{5, 5, false}, {8, 5, false}, {8, 9, false}};
        second.minus = true;
        r.lassos = {first, second};
        // Both indexes count from 0 and point at something that exists: the second lasso and its
        // third point.
        r.currentLasso = 1;
        r.currentPoint = 2;
    }
    if (auto* group = dynamic_cast<GroupInfo*>(&record)) {
        // The members can be locals because a handle made from a record holds a copy. The clone
        // test later changes the text of the first member and expects "member" in the clone, so
        // the order of the two matters.
        TextInfo member(IToolsId::Text);
        member.id = 1;
        member.RenderingSettings().text = "member";
        BalloonInfo other(IToolsId::Text);
        other.id = 2;
        group->RenderingSettings().children = {ShapeInfo(member), ShapeInfo(other)};
    }
    if (auto* border = dynamic_cast<BorderInfo*>(&record)) {
        BorderInfoDetails::RenderingType& r = border->RenderingSettings();
        r.Color = Proc::Color(87, 87, 87, 255);
        r.OutlineColor = Proc::Color(1, 1, 1, 1);
        r.Min.core = 0.2;
        r.Max.core = 2.0;
        r.BorderShape = BorderInfoDetails::PostageStamp;
        r.Radius = 0.3;
        r.Width = 0.5;
        r.WidthExtra = 0.2;
    }
    if (auto* collage = dynamic_cast<CollageInfo*>(&record)) {
        CollageInfoDetails::RenderingType& r = collage->RenderingSettings();
        r.Color = Proc::Color(0, 0, 255, 255);
        r.SecondColor = Proc::Color(0, 255, 0, 255);
        r.Radius = 0.4;
        r.Width = 0.2;
        r.Rows = 6;
        r.Cols = 6;
        r.CellWidth = 544;
        r.Cells = {{0, 1, 6, 7, 12, 13}, {2, 3}, {18}};
        r.Items.resize(3);
    }
    if (auto* image = dynamic_cast<TranscalableImageInfo*>(&record)) {
        TranscalableImageInfoDetails::RenderingType& r = image->RenderingSettings();
        r.Scale = 1.75;
        r.CenterX = 120.5;
        // Only one coordinate is a number, so the round trip must carry each of the two by itself.
        r.CenterY = NaN;
        r.CellIndex = 3;
    }
}

std::string Write(const ShapeInfo& shape)
{
    const SP<RudidUtil::SerializerString> serializer = RudidUtil::SerializerString::Create();
    serializer->WriteObject("shape", shape);
    return serializer->ToString();
}

// Starts from an empty handle, so the kind of the record comes from the class name in the text
// alone.
ShapeInfo ReadBack(const std::string& text)
{
    ShapeInfo shape;
    shape.Deserialize(RudidUtil::SerializerString::Create(text)->GetChild("shape"));
    return shape;
}

// The data node of a record's serialized form.
SP<const RudidUtil::ISerializer> DataOf(const ShapeInfoBase& record)
{
    // The keys of the record, such as ScaleX, can be asked for directly on this node, without
    // stepping through "data". The serializer is a temporary, so the node returned has to stay
    // valid without it.
    return RudidUtil::SerializerString::Create(Write(ShapeInfo(record)))->GetChild("shape");
}

struct Kind
{
    std::string classId;
    ShapeType type;
};

// Lists the nine kinds that can be created from a class id. Being a local static, it is filled on
// the first call, when the CLASS_ID constants are already set up, and not during static
// initialization, where the order between source files is open.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {TextInfo::CLASS_ID, ShapeTypeText},
        {PixmapInfo::CLASS_ID, ShapeTypePixmap},
        {ForegroundInfo::CLASS_ID, ShapeTypeForeground},
        {BalloonInfo::CLASS_ID, ShapeTypeBalloon},
        {LassoInfo::CLASS_ID, ShapeTypeLasso},
        {GroupInfo::CLASS_ID, ShapeTypeGroup},
        {BorderInfo::CLASS_ID, ShapeTypeBorder},
        {CollageInfo::CLASS_ID, ShapeTypeCollage},
        {TranscalableImageInfo::CLASS_ID, ShapeTypeTranscalableImage},
    };
    return kinds;
}

// One cast, in its constant and its other form; each returns the address of the result.
struct Cast
{
    std::string name;
    // The one kind for which this cast must succeed; for records of another kind it has to throw.
    ShapeType ownKind;
    // Handing back an address lets the caller check that the cast refers to the record itself and
    // not to a copy.
    std::function<const void*(const ShapeInfoBase&)> constant;
    std::function<const void*(ShapeInfoBase&)> mutableForm;
};

// The text "To" joins the stringized name, so BalloonInfo gives "ToBalloonInfo", which is later
// looked for in the thrown function name. The constness of each lambda's parameter selects the
// overload under test.
#define CAST_ROW(Kind, type)                                                                   \
    Cast                                                                                       \
    {                                                                                          \
        "To" #Kind, type, [](const ShapeInfoBase& r) -> const void* { return &r.To##Kind(); }, \
            [](ShapeInfoBase& r) -> const void* { return &r.To##Kind(); }                      \
    }

// Holds fifteen casts against nine creatable kinds: arrow, ellipse, line, marker, rectangle and
// shaped arrow have no record in Kinds, so their casts are tested for refusal only.
std::vector<Cast> Casts()
{
    return {
        CAST_ROW(ArrowInfo, ShapeTypeArrow),
        CAST_ROW(BalloonInfo, ShapeTypeBalloon),
        CAST_ROW(BorderInfo, ShapeTypeBorder),
        CAST_ROW(CollageInfo, ShapeTypeCollage),
        CAST_ROW(EllipseInfo, ShapeTypeEllipse),
        CAST_ROW(ForegroundInfo, ShapeTypeForeground),
        CAST_ROW(GroupInfo, ShapeTypeGroup),
        CAST_ROW(LassoInfo, ShapeTypeLasso),
        CAST_ROW(LineInfo, ShapeTypeLine),
        CAST_ROW(MarkerInfo, ShapeTypeMarker),
        CAST_ROW(PixmapInfo, ShapeTypePixmap),
        CAST_ROW(RectangleInfo, ShapeTypeRectangle),
        CAST_ROW(ShapedArrowInfo, ShapeTypeShapedArrow),
        CAST_ROW(TextInfo, ShapeTypeText),
        CAST_ROW(TranscalableImageInfo, ShapeTypeTranscalableImage),
    };
}

#undef CAST_ROW

// Passes only for the bad-cast exception; one of another type is not caught here and fails the
// test by escaping. The details Boost attached are then read to see that the error names the cast
// that was refused.
void ExpectBadCast(const std::function<void()>& cast, const std::string& castName)
{
    try {
        cast();
        ADD_FAILURE() << "nothing thrown";
    } catch (const DovizIdedShapeInfoBadCast& e) {
        EXPECT_NE(boost::get_error_info<TagCallStack>(e), nullptr);
        // Boost gives a pointer to the stored text, or null if none was attached, hence the check
        // before it is dereferenced.
        const char* const* function = boost::get_error_info<boost::throw_function>(e);
        ASSERT_NE(function, nullptr);
        // Boost records the whole signature, so the name is searched for. The class before it and
        // the parentheses after it keep a longer or shorter name from matching.
        EXPECT_NE(std::string(*function).find("ShapeInfoBase::" + castName + "()"), std::string::npos)
            << *function;
        const char* const* file = boost::get_error_info<boost::throw_file>(e);
        ASSERT_NE(file, nullptr);
        EXPECT_NE(std::string(*file).find("ShapeInfoBase"), std::string::npos) << *file;
    }
}

TEST(ShapeInfoTest, EachKindAnswersItsOwnCastAndRefusesTheOthers)
{
    // Fails as soon as the library registers a kind that Kinds does not list, so the loops below
    // cannot silently skip one.
    EXPECT_EQ(ShapeInfo::GetSerializableClassIdList().size(), Kinds().size());
    for (const Kind& kind : Kinds()) {
        const ShapeInfoBase::Ptr record = ShapeInfo::CreateRecord(kind.classId);
        const ShapeInfoBase& constRecord = *record;
        EXPECT_EQ(record->GetShapeType(), kind.type);
        EXPECT_EQ(record->GetClassId(), kind.classId);
        for (const Cast& cast : Casts()) {
            SCOPED_TRACE(kind.classId + " " + cast.name);
            if (cast.ownKind == kind.type) {
                // Compares addresses as untyped pointers, so it also requires the base part to lie
                // at the start of each record.
                EXPECT_EQ(cast.constant(constRecord), record.get());
                EXPECT_EQ(cast.mutableForm(*record), record.get());
                continue;
            }
            ExpectBadCast([&] { cast.constant(constRecord); }, cast.name);
            ExpectBadCast([&] { cast.mutableForm(*record); }, cast.name);
        }
    }
}

TEST(ShapeInfoTest, KindsAreSingleBitsOfTheMasks)
{
    std::set<std::int32_t> bits;
    for (const Cast& cast : Casts()) {
        const std::int32_t bit = cast.ownKind;
        // Clearing the lowest set bit leaves nothing of a single bit: 8 & 7 is 0, while 12 & 11 is
        // 8.
        EXPECT_EQ(bit & (bit - 1), 0) << cast.name;
        EXPECT_EQ(bit & ShapeTypeMask::ALL, bit) << cast.name;
        bits.insert(bit);
    }
    // Fifteen different values show that no two kinds share a bit. ALL has fifteen bits set as
    // well, and 0xA01 has three: 0x800, 0x200 and 0x001.
    EXPECT_EQ(bits.size(), 15u);
    EXPECT_EQ(ShapeTypeMask::ALL, 0x7fff);
    EXPECT_EQ(ShapeTypeMask::TEXT_TOOL, 0xA01);

    // The answer for a skipped shape has no frame and a negative size, so its rectangle is turned
    // inside out: the right edge, x plus width, is -536870913.
    const IShapeRenderer::Result skipped = IShapeRenderer::Result::NotHandled();
    EXPECT_FALSE(skipped.frame);
    EXPECT_EQ(skipped.x, 536870911);
    EXPECT_EQ(skipped.y, 536870911);
    EXPECT_EQ(skipped.width, -1073741824);
    EXPECT_EQ(skipped.height, -1073741824);
    EXPECT_FALSE(skipped.IsHandled());
}

TEST(ShapeInfoTest, EveryKindReadsBackWhatItWrote)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.classId);
        const ShapeInfoBase::Ptr record = ShapeInfo::CreateRecord(kind.classId);
        // Without this, a field missing from the written form would read back as its default and
        // still compare equal.
        ChangeFields(*record);
        const std::string text = Write(ShapeInfo(record));
        const ShapeInfo read = ReadBack(text);
        ASSERT_FALSE(read.IsEmpty());
        EXPECT_EQ(read->GetClassId(), kind.classId);
        EXPECT_TRUE(*read == *record) << text;

        // A default record reads back as one, too (the cell photograph's centre is not a number then).
        const ShapeInfoBase::Ptr fresh = ShapeInfo::CreateRecord(kind.classId);
        // The temporary handle lives to the end of the full expression, so the record it refers to
        // can be compared here.
        EXPECT_TRUE(*ReadBack(Write(ShapeInfo(fresh))) == *fresh);
    }
}

TEST(ShapeInfoTest, TheCellCentreIsNotANumberUntilPlaced)
{
    TranscalableImageInfo image(IToolsId::Collage);
    EXPECT_FALSE(image.RenderingSettings().IsPlaced());
    // Both centres are not a number at this point, and the copy must still count as equal.
    const TranscalableImageInfo copy(image);
    EXPECT_TRUE(copy == image);

    image.RenderingSettings().CenterX = 10.0;
    image.RenderingSettings().CenterY = 20.0;
    EXPECT_TRUE(image.RenderingSettings().IsPlaced());
    EXPECT_FALSE(copy == image);

    // Read into a placed record, a centre written as not a number clears it.
    image.Deserialize(DataOf(copy));
    EXPECT_FALSE(image.RenderingSettings().IsPlaced());
}

// A pair of values and, for each, whether its key is expected in the written form.
struct PairCase
{
    double x;
    double y;
    bool writesX;
    bool writesY;
};

TEST(ShapeInfoTest, PairsLeaveOutComponentsWithin1e5OfTheirDefault)
{
    // Scale pairs default to 1, shear and projection pairs to 0.
    const std::vector<PairCase> scales = {
        {1.0, 1.0, false, false},    {1.000005, 0.999995, false, false},
        {1.00002, 1.0, true, false}, {0.5, 1.0, true, false},
        {1.0, 3.0, false, true},     {0.99998, 2.0, true, true},
    };
    // 1.000005 is 0.000005 from 1 and is left out, while 1.00002 is 0.00002 away and is written.
    for (const PairCase& c : scales) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        PixmapInfo record;
        record.scale = ScaleType(c.x, c.y);
        const SP<const RudidUtil::ISerializer> data = DataOf(record);
        EXPECT_EQ(data->Has("ScaleX"), c.writesX);
        EXPECT_EQ(data->Has("ScaleY"), c.writesY);
        PixmapInfo read;
        read.Deserialize(data);
        // A component left out reads back as exactly 1, not as the 1.000005 that was set, so
        // equality has to allow for the same small difference as writing does.
        EXPECT_TRUE(read.scale == record.scale);
        EXPECT_TRUE(read == record);
    }

    const std::vector<PairCase> zeros = {
        {0.0, 0.0, false, false}, {0.000005, -0.000005, false, false}, {-0.00002, 0.0, true, false},
        {0.0, 0.3, false, true},  {15.0, -15.0, true, true},
    };
    for (const PairCase& c : zeros) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        TextInfo record;
        record.RenderingSettings().shear = ShearType(c.x, c.y);
        // The projection takes the pair swapped, so its flags cross over: for 0.0 and 0.3 the keys
        // written are ShearY and ProjectionX. Mixing up the two axes or the two settings would
        // show.
        record.RenderingSettings().projection = ProjectionType(c.y, c.x);
        const SP<const RudidUtil::ISerializer> data = DataOf(record);
        EXPECT_EQ(data->Has("ShearX"), c.writesX);
        EXPECT_EQ(data->Has("ShearY"), c.writesY);
        EXPECT_EQ(data->Has("ProjectionX"), c.writesY);
        EXPECT_EQ(data->Has("ProjectionY"), c.writesX);
        TextInfo read;
        read.Deserialize(data);
        EXPECT_TRUE(read == record);
    }

    // A missing key keeps the value the reader had.
    ScaleType kept(3.0, 4.0);
    kept.Deserialize(RudidUtil::SerializerString::Create(R"({"ScaleY": 0.5})"));
    // X stays 3.0 and does not fall back to the default 1. Since defaults are not written, a pair
    // that was saved as default only comes back right when read into a fresh record.
    EXPECT_EQ(kept.X, 3.0);
    EXPECT_EQ(kept.Y, 0.5);
}

TEST(ShapeInfoTest, PresetRecordsReadFromTheGalleryForm)
{
    // The colour 4283914071 is 0xFF575757: alpha 255, then 87 for each of red, green and blue. The
    // PresetID ends up as the name of the record, and with no Id given the record stays a new one.
    const ShapeInfo border = ReadBack(R"({"shape": {"name": "BorderInfo", "data": {
        "BorderShape": "PostageStamp", "PresetID": "PostageStamp", "Width": 0.5,
        "Color": 4283914071, "min": {"core": 0.2}, "max": {"core": 2.0}}}})");
    const BorderInfo& b = border->ToBorderInfo();
    EXPECT_EQ(b.name, "PostageStamp");
    EXPECT_EQ(b.RenderingSettings().BorderShape, BorderInfoDetails::PostageStamp);
    EXPECT_EQ(b.RenderingSettings().Color, Proc::Color(87, 87, 87, 255));
    EXPECT_DOUBLE_EQ(b.RenderingSettings().Width, 0.5);
    EXPECT_DOUBLE_EQ(b.RenderingSettings().Min.core, 0.2);
    EXPECT_DOUBLE_EQ(b.RenderingSettings().Max.core, 2.0);
    EXPECT_EQ(b.id, ShapeInfoBase::NEW_ID);

    // Each cell is an object whose single key is its number and whose value is a list in text. The
    // second cell drops the blanks and the "x" and keeps 2, 3 and 8; the empty third one stays as
    // an empty list, so the number of cells still matches the three items.
    const ShapeInfo collage = ReadBack(R"({"shape": {"name": "CollageInfo", "data": {
        "PresetID": "FourCells2", "Width": 0.2, "Rows": 6, "Cols": 6, "CellWidth": 544,
        "Cells": [{"0": "0,1,6,7,12,13"}, {"1": " 2, 3 ,x, 8"}, {"2": ""}],
        "Items": [{}, {}, {}]}}})");
    const CollageInfoDetails::RenderingType& c = collage->ToCollageInfo().RenderingSettings();
    EXPECT_EQ(c.GetGrid().Rows, 6);
    EXPECT_EQ(c.GetGrid().CellWidth, 544);
    EXPECT_EQ(c.Cells, (std::vector<std::vector<int>>{{0, 1, 6, 7, 12, 13}, {2, 3, 8}, {}}));
    EXPECT_EQ(c.Items.size(), 3u);

    // The written form is the gallery form: colours as 0xAARRGGBB, shapes by name, cells keyed by number.
    const std::string text = Write(border);
    EXPECT_NE(text.find("\"BorderShape\":\"PostageStamp\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"Color\":4283914071"), std::string::npos) << text;
    // The second cell is written from the parsed numbers, so the blanks and the stray entry of the
    // input are gone.
    EXPECT_NE(Write(collage).find(R"({"1":"2,3,8"})"), std::string::npos);
}

TEST(ShapeInfoTest, HandlesShareTheirRecordAndCloneIntoOwnOnes)
{
    TextInfo text(IToolsId::Text);
    const ShapeInfo fromRecord(text);
    text.id = 5;
    EXPECT_EQ(fromRecord->id, ShapeInfoBase::NEW_ID);  // a handle made from a record holds a copy

    const ShapeInfo shared = fromRecord;
    // A constant handle still gives a record that can be changed, and every handle sharing that
    // record sees the change.
    shared->id = 8;
    EXPECT_EQ(fromRecord->id, 8);
    const ShapeInfo own = fromRecord.Clone();
    own->id = 9;
    EXPECT_EQ(fromRecord->id, 8);
    // Two handles hold this record, fromRecord and shared; the clone counts its own.
    EXPECT_EQ(fromRecord.GetImpl()->GetRefCount(), 2);

    const ShapeInfo empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty == ShapeInfo());
    EXPECT_FALSE(empty == fromRecord);
    EXPECT_TRUE(empty.GetClassId().empty());
    // Access through an empty handle throws instead of following a null pointer, whereas
    // comparing, cloning and asking for the class id above and below work on an empty one.
    EXPECT_THROW((void)empty->id, DovizIdedException);
    EXPECT_TRUE(empty.Clone().IsEmpty());

    ShapeInfo read;
    read.Deserialize(nullptr);
    EXPECT_TRUE(read.IsEmpty());
    // An unknown class name is an error both when reading and when creating, so it never passes
    // for an empty shape.
    EXPECT_THROW(ReadBack(R"({"shape": {"name": "NoSuchInfo", "data": {}}})"), DovizIdedException);
    EXPECT_THROW(ShapeInfo::CreateRecord("NoSuchInfo"), DovizIdedException);

    // A bare node is read into the record held.
    ShapeInfo bare(ShapeInfoBase::Ptr(new BalloonInfo()));
    bare.Deserialize(RudidUtil::SerializerString::Create(R"({"Id": 4, "FitToText": true})"));
    EXPECT_EQ(bare->id, 4);
    EXPECT_TRUE(bare->ToBalloonInfo().RenderingSettings().fitToText);
}

TEST(ShapeInfoTest, RecordsOfTwoKindsAreUnequalAndRefuseAssignment)
{
    // Of the 81 ordered pairs, 9 are of one kind and take the assignment path; the other 72 must
    // be refused.
    for (const Kind& a : Kinds()) {
        for (const Kind& b : Kinds()) {
            const ShapeInfoBase::Ptr first = ShapeInfo::CreateRecord(a.classId);
            const ShapeInfoBase::Ptr second = ShapeInfo::CreateRecord(b.classId);
            // Only the second record is changed, so two records of one kind start out unequal and
            // the assignment has something to copy.
            ChangeFields(*second);
            SCOPED_TRACE(a.classId + " / " + b.classId);
            if (a.classId == b.classId) {
                EXPECT_FALSE(*first == *second);
                *first = *second;
                EXPECT_TRUE(*first == *second);
                continue;
            }
            // Starts as true so that the check below passes only if the comparison really ran and
            // answered false.
            bool equal = true;
            EXPECT_NO_THROW(equal = (*first == *second));
            EXPECT_FALSE(equal);
            EXPECT_THROW(*first = *second, std::bad_cast);
            // A refused assignment leaves no partial copy behind: the target still equals a
            // default record, base fields included.
            EXPECT_TRUE(*first == *ShapeInfo::CreateRecord(a.classId));
        }
    }
}

TEST(ShapeInfoTest, ClonesAreIndependentDownToGroupMembers)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.classId);
        const ShapeInfoBase::Ptr record = ShapeInfo::CreateRecord(kind.classId);
        ChangeFields(*record);
        const ShapeInfoBase::Ptr clone = record->Clone();
        EXPECT_EQ(clone->GetRefCount(), 1);
        EXPECT_TRUE(*clone == *record);
        // Changing the original after cloning shows that the two share no state; the clone must
        // keep the changed values while the record returns to defaults.
        record->Reset();
        EXPECT_FALSE(*clone == *record);
        EXPECT_EQ(record->id, 17);  // Reset keeps the identity
        EXPECT_EQ(record->GetCurrentToolID(), IToolsId::Collage);
    }

    GroupInfo group;
    ChangeFields(group);
    const ShapeInfoBase::Ptr clone = group.Clone();
    // The children are handles, and copying a handle shares its record. Clone therefore has to
    // clone each member too, or this change would show up in the clone.
    group.RenderingSettings().children[0]->ToTextInfo().RenderingSettings().text = "changed";
    EXPECT_EQ(clone->ToGroupInfo().RenderingSettings().children[0]->ToTextInfo().RenderingSettings().text,
              "member");
}

TEST(ShapeInfoTest, StackingOrderIsKeptInRangeWhenRead)
{
    TextInfo record;
    for (const double order : {-5.0, InfoTypeBase::ZValueMin + 1.0, 1e12}) {
        const SP<RudidUtil::SerializerString> node = RudidUtil::SerializerString::Create();
        // Written straight into a node, so the raw value reaches the reader without passing
        // through a record first.
        node->WriteDouble("StackOrder", order);
        record.Deserialize(node);
        EXPECT_DOUBLE_EQ(record.stackOrder, ShapeInfoBase::ClampStackOrder(order));
        // Checks the limits themselves as well, since the line above compares with the clamping
        // function and would follow it if it were wrong.
        EXPECT_GE(record.stackOrder, InfoTypeBase::ZValueMin);
        EXPECT_LE(record.stackOrder, InfoTypeBase::ZValueMax);
    }
}

// One change to a record and the position expected afterwards: x and y as fractions of the frame,
// then the angle in degrees.
struct GeometryCase
{
    std::string name;
    std::function<void(ShapeInfoBase&)> change;
    PositionType expected;
};

TEST(ShapeInfoTest, PositionsFollowTheFrame)
{
    Conf::FrameInfo frame;
    frame.width = 1000;
    frame.height = 500;
    Conf::FrameInfo half = frame;
    half.width = 500;
    half.height = 250;
    // All cases start from (0.25, 0.75) at 20 degrees. A turn right maps (x, y) to (1 - y, x) and
    // adds 90, giving (0.25, 0.25) at 110. A turn over gives (1 - x, 1 - y), and 200 degrees is
    // brought back to -160. A turn left gives (y, 1 - x) at -70.
    const std::vector<GeometryCase> cases = {
        {"shift",
         [](ShapeInfoBase& r) {
             r.Shift({0.1, -0.2});
         },
         {0.35, 0.55, 20.0, false}},
        {"move",
         [](ShapeInfoBase& r) {
             r.MoveTo({0.9, 0.1});
         },
         {0.9, 0.1, 20.0, false}},
        {"crop",
         [&](ShapeInfoBase& r) {
             // The point lies at pixel (250, 375). Less the corner (100, 50) that is (150, 325),
             // and divided by 500 x 250 it becomes (0.3, 1.3). A position outside the crop is kept
             // and not pulled back to the edge.
             r.Crop(frame, ROI{100, 50, 500, 250});
         },
         {0.3, 1.3, 20.0, false}},
        {"crop to nothing",
         [&](ShapeInfoBase& r) {
             // A region without width would mean dividing by zero, so the position stays as it
             // was.
             r.Crop(frame, ROI{100, 50, 0, 250});
         },
         {0.25, 0.75, 20.0, false}},
        {"turn right",
         [&](ShapeInfoBase& r) { r.Transpose(frame, Proc::SettingsEffectTranspose(1)); },
         {0.25, 0.25, 110.0, false}},
        {"turn over",
         [&](ShapeInfoBase& r) { r.Transpose(frame, Proc::SettingsEffectTranspose(2)); },
         {0.75, 0.25, -160.0, false}},
        {"turn left",
         [&](ShapeInfoBase& r) { r.Transpose(frame, Proc::SettingsEffectTranspose(-1)); },
         {0.75, 0.75, -70.0, false}},
        {"resize", [&](ShapeInfoBase& r) { r.Resize(frame, half); }, {0.25, 0.75, 20.0, false}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PixmapInfo record;
        record.position = {0.25, 0.75, 20.0, false};
        c.change(record);
        EXPECT_TRUE(record.position == c.expected)
            << record.position.x << ", " << record.position.y << ", " << record.position.angle;
    }

    // The position is a fraction and survives a resize unchanged, so the size has to follow
    // through the scale: half the frame turns the default 1 into 0.5.
    PixmapInfo pixmap;
    pixmap.Resize(frame, half);
    EXPECT_TRUE(pixmap.scale == ScaleType(0.5, 0.5));

    // Pixels of a lasso and fractions of a balloon follow as well; group members move with the group.
    LassoInfo lasso;
    lasso.RenderingSettings().lassos = {LassoInfoDetails::Lasso{{{10, 20, false}, {999, 0, true}}, false}};
    lasso.Transpose(frame, Proc::SettingsEffectTranspose(1));
    // Lasso points are whole pixels, so the last index counts and not the size: in a frame 500
    // high, (10, 20) becomes (499 - 20, 10) and (999, 0) becomes (499, 999).
    EXPECT_EQ(lasso.RenderingSettings().lassos[0].points,
              (std::vector<LassoInfoDetails::Point>{{479, 10, false}, {499, 999, true}}));
    lasso.Crop(frame, ROI{9, 10, 100, 100});
    // The crop takes its corner (9, 10) off the turned point (479, 10); the flags of the points
    // stay with them.
    EXPECT_EQ(lasso.RenderingSettings().lassos[0].points[0], LassoInfoDetails::Point(470, 0, false));

    BalloonInfo balloon;
    balloon.RenderingSettings().relativeWidth = 0.1;
    balloon.RenderingSettings().relativeHeight = 0.2;
    balloon.Crop(frame, ROI{0, 0, 500, 250});
    // The balloon keeps its size in pixels: 0.1 of 1000 is 100, which is 0.2 of 500, and 0.2 of
    // 500 is 100, which is 0.4 of 250.
    EXPECT_DOUBLE_EQ(balloon.RenderingSettings().relativeWidth, 0.2);
    EXPECT_DOUBLE_EQ(balloon.RenderingSettings().relativeHeight, 0.4);
    BalloonInfo unsized;
    unsized.Crop(frame, ROI{0, 0, 500, 250});
    // A balloon without a size must not gain one by being cropped.
    EXPECT_FALSE(unsized.RenderingSettings().IsSized());

    GroupInfo group;
    ChangeFields(group);
    group.position = {0.5, 0.5, 0.0, false};
    group.RenderingSettings().children[0]->position = {0.4, 0.5, 0.0, false};
    group.MoveTo({0.6, 0.5});
    // The group moves by 0.1 from 0.5 to 0.6, and the member takes the same step from 0.4 to 0.5
    // instead of jumping to the target.
    EXPECT_DOUBLE_EQ(group.RenderingSettings().children[0]->position.x, 0.5);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor

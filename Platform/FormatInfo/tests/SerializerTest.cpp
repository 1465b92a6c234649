/*
 * Checks that serializers read the JSON layouts a writer may have used and that written data comes
 * back unchanged. Documents are built as text and parsed by SerializerString, or written directly
 * into a property tree through SerializerProperty. Dump flattens a parsed document into one line,
 * so different layouts can be compared as strings. Shape and Record are sample objects for the
 * round trips, and the remaining tests cover defaults, errors and overwriting.
 */
#include <FormatInfo/Serialization/ISerializable.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Serialization/SerializerProperty.h>
#include <FormatInfo/Serialization/SerializerString.h>

#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <BaseRuntime/Exceptions/PropertyException.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace {

// ---------------------------------------------------------------------------------------------------
// Reading: the forms a writer may have chosen

// A preset-like document: scalars, a collection of twelve elements (so that "10" and "11" follow "9"),
// each holding an object, and a child node. Collections as arrays or as objects keyed "0", "1", ...;
// objects wrapped as {"name", "data"} or bare with their name inside.
std::string PresetDocument(bool arrays, bool wrapped)
{
    // Builds one object in the chosen form. For name "A" and field "x": 1 the wrapped form is
    // {"name": "A", "data": {"x": 1}} and the bare form {"name": "A", "x": 1}.
    auto object = [wrapped](const std::string& name, const std::string& fields) {
        if (wrapped)
            return "{\"name\": \"" + name + "\", \"data\": {" + fields + "}}";
        // The separator is left out when there are no fields, as JSON allows no trailing comma.
        return "{\"name\": \"" + name + "\"" + (fields.empty() ? "" : ", " + fields) + "}";
    };
    std::string items;
    for (int i = 0; i < 12; ++i) {
        const std::string element =
            "{\"id\": \"preset" + std::to_string(i) + "\", \"keyEffectItem\": " +
            object("EFFECT_" + std::to_string(i), "\"Radius\": " + std::to_string(i) + ".5") + "}";
        // Elements after the first get a comma in front. In the keyed form each is preceded by its
        // index as a string, such as "10": {...}.
        items += (i ? ", " : "") + (arrays ? element : "\"" + std::to_string(i) + "\": " + element);
    }
    const std::string head =
        "{\"title\": \"Sch\xC3\xB6n \xE5\x86\x99\xE7\x9C\x9F\", \"count\": -3, "
        "\"ratio\": 0.25, \"on\": true, ";
    const std::string list = arrays ? "[" + items + "]" : "{" + items + "}";
    // The settings object has an empty name, so the reader must find it by its key in the parent.
    return head + "\"items\": " + list + ", \"settings\": " + object("", "\"x\": 7") + "}";
}

// What a reader sees of such a document.
std::string Dump(const SP<const ISerializer>& node)
{
    std::ostringstream out;
    out << node->ReadString("title", "?") << '|' << node->ReadInt("count", 0) << '|'
        << node->ReadDouble("ratio", 0.0) << '|' << node->ReadBool("on", false);
    const SP<const ISerializerCollection> items = node->GetCollection("items");
    // A missing collection is null and adds nothing to the line.
    for (std::size_t i = 0; items && i < items->Count(); ++i) {
        const SP<const ISerializer> element = items->At(i);
        const SP<const ISerializer> effect = element->GetChild("keyEffectItem");
        // Without the child object the element ends in "-:-1", which no element of the document
        // produces.
        out << '|' << element->ReadString("id", "?") << ':' << (effect ? effect->GetName() : "-") << ':'
            << (effect ? effect->ReadDouble("Radius", -1.0) : -1.0);
    }
    const SP<const ISerializer> settings = node->GetChild("settings");
    out << '|' << (settings ? settings->ReadInt("x", 0) : 0);
    return out.str();
}

TEST(SerializerTest, CollectionAndObjectFormsReadAlike)
{
    std::string expected = "Sch\xC3\xB6n \xE5\x86\x99\xE7\x9C\x9F|-3|0.25|1";
    // The element with index 2, for example, contributes "|preset2:EFFECT_2:2.5".
    for (int i = 0; i < 12; ++i)
        expected +=
            "|preset" + std::to_string(i) + ":EFFECT_" + std::to_string(i) + ":" + std::to_string(i) + ".5";
    expected += "|7";

    // The four combinations of list and object form must produce the very same line.
    for (bool arrays : {true, false}) {
        for (bool wrapped : {true, false}) {
            SCOPED_TRACE(std::string(arrays ? "arrays" : "keyed objects") + ", " +
                         (wrapped ? "wrapped" : "bare"));
            EXPECT_EQ(Dump(SerializerString::Create(PresetDocument(arrays, wrapped))), expected);
        }
    }
}

TEST(SerializerTest, MissingOrUnreadableValuesGiveTheDefault)
{
    // Each key holds a value of another JSON kind, so that reads of the wrong type can be tried on
    // it.
    const SP<const ISerializer> node =
        SerializerString::Create(R"({"text": "abc", "number": "12", "int": 5, "real": -2.7, "flag": true,
                                     "null": null, "node": {}, "list": [1]})");

    EXPECT_EQ(node->ReadString("missing", "d"), "d");
    // A null value and an object both count as unreadable text and give the default.
    EXPECT_EQ(node->ReadString("null", "d"), "d");
    EXPECT_EQ(node->ReadString("node", "d"), "d");
    EXPECT_EQ(node->ReadInt("missing", 7), 7);
    EXPECT_EQ(node->ReadInt("text", 7), 7);
    // Text that holds a number is converted, while "abc" above falls back to the default.
    EXPECT_EQ(node->ReadInt("number", 7), 12);
    // The fraction is cut off towards zero: -2.7 becomes -2, not -3.
    EXPECT_EQ(node->ReadInt("real", 7), -2);
    EXPECT_EQ(node->ReadInt64("missing", -1), -1);
    EXPECT_DOUBLE_EQ(node->ReadDouble("missing", 1.5), 1.5);
    EXPECT_DOUBLE_EQ(node->ReadDouble("int", 1.5), 5.0);
    EXPECT_DOUBLE_EQ(node->ReadDouble("list", 1.5), 1.5);
    EXPECT_TRUE(node->ReadBool("missing", true));
    EXPECT_FALSE(node->ReadBool("missing", false));
    // The default is true here, because false could also come from a conversion of the text.
    EXPECT_TRUE(node->ReadBool("text", true));
    // A number other than 0 reads as true, even though the default is false.
    EXPECT_TRUE(node->ReadBool("int", false));

    // Has asks whether the key is present, so null counts, although reading it gives the default.
    EXPECT_TRUE(node->Has("null"));
    EXPECT_FALSE(node->Has("missing"));
    EXPECT_FALSE(node->GetChild("missing"));
    // A scalar is not a child object, so GetChild gives null just as for a missing key.
    EXPECT_FALSE(node->GetChild("text"));
    EXPECT_TRUE(node->GetChild("node"));
    EXPECT_FALSE(node->GetCollection("missing"));
    EXPECT_FALSE(node->GetCollection("int"));
    // An empty object is accepted as an empty collection, because collections may be written as
    // keyed objects.
    ASSERT_TRUE(node->GetCollection("node"));
    EXPECT_EQ(node->GetCollection("node")->Count(), 0u);
    EXPECT_EQ(node->GetName(), "");
}

TEST(SerializerTest, TextThatIsNotJsonIsRejected)
{
    try {
        // Both the array and the object are left open.
        SerializerString::Create("{\"open\": [1, 2");
        FAIL() << "Nothing thrown";
    } catch (const Core::JsonException& e) {
        EXPECT_NE(boost::get_error_info<Core::JsonException::TagParseError>(e), nullptr);
    }
    // Text of nothing but white space is no error and gives an empty document.
    EXPECT_FALSE(SerializerString::Create("  \n")->Has("anything"));
}

TEST(SerializerTest, CollectionIndexPastTheEndThrows)
{
    const SP<const ISerializer> node = SerializerString::Create(R"({"items": [{}, {}]})");
    // With two elements the last valid index is 1, and index 2 is the first that must throw.
    EXPECT_NO_THROW(node->GetCollection("items")->At(1));
    EXPECT_THROW(node->GetCollection("items")->At(2), Core::PropertyException);
}

// ---------------------------------------------------------------------------------------------------
// Writing and reading back

// An object with one value of every kind, a child node and a collection of objects.
struct Shape : public ISerializable
{
    std::string kind;
    double size = 0.0;

    // The kind doubles as the class id. It is not written as a field, since Deserialize gets it
    // back from the name of the node.
    const std::string& GetClassId() const override { return kind; }
    void Serialize(const SP<ISerializer>& out) const override { out->WriteDouble("size", size); }
    void Deserialize(const SP<const ISerializer>& in) override
    {
        kind = in->GetName();
        // A lost size reads as -1.0, which none of the sample shapes uses.
        size = in->ReadDouble("size", -1.0);
    }
    // Sizes are compared exactly, so a round trip may not lose a single bit.
    bool operator==(const Shape& other) const { return kind == other.kind && size == other.size; }
};

struct Record : public ISerializable
{
    std::string title;
    int count = 0;
    std::int64_t big = 0;
    bool flag = false;
    double ratio = 0.0;
    std::string childNote;
    std::vector<Shape> shapes;

    const std::string& GetClassId() const override
    {
        // Static because the method returns a reference, which must stay valid after the call.
        static const std::string CLASS_ID = "record";
        return CLASS_ID;
    }
    void Serialize(const SP<ISerializer>& out) const override
    {
        out->WriteString("title", title);
        out->WriteInt("count", count);
        out->WriteInt64("big", big);
        out->WriteBool("flag", flag);
        out->WriteDouble("ratio", ratio);
        // The note is placed one level down, so child nodes take part in the round trip as well.
        out->CreateChild("child")->WriteString("note", childNote);
        const SP<ISerializerCollection> list = out->CreateCollection("shapes");
        // Each shape sits under the key "shape" inside an element of its own, which is where
        // Deserialize looks for it.
        for (const Shape& shape : shapes)
            list->AddElement()->WriteObject("shape", shape);
    }
    void Deserialize(const SP<const ISerializer>& in) override
    {
        title = in->ReadString("title", "?");
        count = in->ReadInt("count", 0);
        big = in->ReadInt64("big", 0);
        flag = in->ReadBool("flag", false);
        ratio = in->ReadDouble("ratio", 0.0);
        const SP<const ISerializer> child = in->GetChild("child");
        // A missing child gives "-" and a child without a note gives "?", so the two failures can
        // be told apart.
        childNote = child ? child->ReadString("note", "?") : "-";
        // Clearing first lets a record be read into twice without collecting shapes from both
        // reads.
        shapes.clear();
        const SP<const ISerializerCollection> list = in->GetCollection("shapes");
        for (std::size_t i = 0; list && i < list->Count(); ++i) {
            Shape shape;
            // An element whose shape cannot be read is left out, so the loss shows up as a smaller
            // count.
            if (list->At(i)->ReadObject("shape", shape))
                shapes.push_back(shape);
        }
    }
    bool operator==(const Record& other) const
    {
        return title == other.title && count == other.count && big == other.big && flag == other.flag &&
               ratio == other.ratio && childNote == other.childNote && shapes == other.shapes;
    }
};

Record SampleRecord()
{
    Record record;
    // The literal is split before "e" because a hexadecimal escape takes in all hex digits that
    // follow; joined, \x9F and "e" would form one escape.
    record.title =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x8C\x84";
    // The smallest int tests the sign and the limit of the range together.
    record.count = std::numeric_limits<int>::min();
    record.big = (std::int64_t(1) << 53) + 1;  // beyond what a JSON number holds exactly
    record.flag = true;
    // 0.1 has no exact binary form, so it comes back equal only if enough digits are written.
    record.ratio = 0.1;
    record.childNote = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    // Eleven shapes give indices up to 10, so an order by text, with "10" before "2", would be
    // noticed.
    for (int i = 0; i < 11; ++i) {
        Shape shape;
        shape.kind = "shape" + std::to_string(i);
        // Steps of 1.25 give both whole and fractional sizes, from 0 up to 12.5.
        shape.size = i * 1.25;
        record.shapes.push_back(shape);
    }
    return record;
}

TEST(SerializerTest, WrittenRecordsReadBackUnchanged)
{
    // One way of storing a record; the test runs the same checks on each entry of the table.
    struct Medium
    {
        const char* label;
        // Writes the record, carries it through the medium's text form and reads it back.
        std::function<Record(const Record&)> roundTrip;
    };
    const Medium media[] = {
        {"JSON text",
         [](const Record& record) {
             const SP<SerializerString> writer = SerializerString::Create();
             // Create made an empty document, which Serialize fills through the writer before
             // ToString turns it into text.
             record.Serialize(writer);
             Record read;
             read.Deserialize(SerializerString::Create(writer->ToString()));
             return read;
         }},
        {"property tree",
         [](const Record& record) {
             Core::Property tree("cache");
             // The serializer works on the local tree itself, so the tree holds the record once
             // this statement is done.
             record.Serialize(SerializerProperty::Create(tree));
             Core::DataOutputString text;
             Core::PropertySerializer::Serialize(tree, text, true);
             Core::DataInputString input(text.GetString());
             Core::Property parsed;
             Core::PropertySerializer::Deserialize(input, parsed, true);
             Record read;
             // The parsed tree is moved into the serializer, as it is not needed here afterwards.
             read.Deserialize(SerializerProperty::Create(std::move(parsed)));
             return read;
         }},
    };

    const Record written = SampleRecord();
    for (const Medium& medium : media) {
        SCOPED_TRACE(medium.label);
        const Record read = medium.roundTrip(written);
        // The values most likely to suffer are compared one by one first, so a failure names the
        // field; the final comparison covers the rest.
        EXPECT_EQ(read.title, written.title);
        EXPECT_EQ(read.big, written.big);
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_EQ(read.shapes.size(), written.shapes.size());
        EXPECT_EQ(read.shapes.back().kind, "shape10");
        EXPECT_TRUE(read == written);
    }
}

TEST(SerializerTest, PropertySerializerWritesIntoTheCallersTree)
{
    Core::Property tree("cache");
    {
        // The block releases the writer and the collection before the tree is read. No further
        // step is needed to bring the changes into the tree.
        const SP<ISerializer> writer = SerializerProperty::Create(tree);
        const SP<ISerializerCollection> items = writer->CreateCollection("items");
        items->AddElement()->WriteString("name", "/a.jpg");
        items->AddElement()->WriteString("name", "/b.jpg");
    }
    ASSERT_TRUE(tree.ChildExists("items"));
    ASSERT_EQ(tree["items"].Count(), 2u);
    // Elements are reached by position, and the second one added has index 1.
    EXPECT_EQ(tree["items"][1]["name"].GetString(), "/b.jpg");

    // Here the serializer is given a temporary, so it has to keep the tree itself; the result is
    // read through GetProperty.
    const SP<SerializerProperty> owned = SerializerProperty::Create(Core::Property("root"));
    owned->WriteBool("editable", true);
    EXPECT_TRUE(owned->GetProperty()["editable"].GetBool());
}

TEST(SerializerTest, WritingAgainReplacesTheEarlierEntry)
{
    const SP<SerializerString> writer = SerializerString::Create();
    writer->WriteString("key", "first");
    // The second write changes the type too: the number must replace the text and not stand beside
    // it.
    writer->WriteInt("key", 2);
    writer->CreateChild("child")->WriteInt("old", 1);
    // Creating the child again starts from an empty node, so "old" must be gone and not merged
    // with "new".
    writer->CreateChild("child")->WriteInt("new", 2);
    writer->CreateCollection("list")->AddElement();
    // The second call must drop the element added through the first.
    writer->CreateCollection("list");

    // Checked on the parsed text, so a duplicate key in the output would count as well.
    const SP<const ISerializer> reader = SerializerString::Create(writer->ToString());
    EXPECT_EQ(reader->ReadInt("key", 0), 2);
    EXPECT_FALSE(reader->GetChild("child")->Has("old"));
    EXPECT_EQ(reader->GetChild("child")->ReadInt("new", 0), 2);
    EXPECT_EQ(reader->GetCollection("list")->Count(), 0u);
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor

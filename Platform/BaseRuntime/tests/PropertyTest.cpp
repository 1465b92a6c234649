/*
 * Checks the Property tree: how values are typed, read, replaced and nested, how ratios are read
 * from text, and how a tree is written to JSON and read back. Small trees are built by hand, and
 * the text tests pass them through ToText and FromText, which wrap PropertySerializer. Where
 * details of a refusal matter, CatchAs catches the exception and InfoOf reads what was attached to
 * it. Names may repeat among children, so several tests tell them apart by position.
 */
#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <BaseRuntime/Exceptions/MethodIsNotApplicable.h>
#include <BaseRuntime/Exceptions/PropertyException.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>
#include <BaseRuntime/Property/Ratio.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/SP.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace Zelbor {
namespace Core {
namespace {

using RatioType = Property::RatioType;
using Testing::CatchAs;

// get_error_info gives null when the tag was not attached. The fixed text returned then spares the
// tests a null check, and comparing against "<missing>" asks whether the detail is present.
template <class Tag>
std::string InfoOf(const boost::exception& e)
{
    const std::string* value = boost::get_error_info<Tag>(e);
    return value ? *value : "<missing>";
}

// ---------------------------------------------------------------------------------------------------
// Values and their readers

TEST(PropertyTest, ConstructorsSortValuesByTheirCppType)
{
    // By the language's own rules a string literal converts to bool more readily than to
    // std::string, so "literal" guards against it ending up as Bool. Several integer types are
    // tried because int64_t is long on some platforms and long long on others.
    const struct
    {
        const char* label;
        Property property;
        Property::Type type;
    } cases[] = {
        {"unnamed", Property(), Property::Empty},
        {"named", Property("n"), Property::Empty},
        {"bool", Property("n", true), Property::Bool},
        {"int", Property("n", 1), Property::Int},
        {"long long", Property("n", -1LL), Property::Int},
        {"int64", Property("n", std::int64_t{5}), Property::Int},
        {"short", Property("n", static_cast<short>(3)), Property::Int},
        {"unsigned", Property("n", 1u), Property::UInt},
        {"size_t", Property("n", std::size_t{7}), Property::UInt},
        {"uint64", Property("n", std::uint64_t{7}), Property::UInt},
        {"double", Property("n", 1.5), Property::Double},
        {"float", Property("n", 1.5f), Property::Double},
        {"literal", Property("n", "text"), Property::String},
        {"std::string", Property("n", std::string("text")), Property::String},
        {"ratio", Property("n", RatioType(1, 2)), Property::Ratio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.property.GetType(), c.type);
    }
}

// Expected result of each reader; nullopt where the reader must throw PropertyException.
struct ReadCase
{
    const char* label;
    Property property;
    std::optional<std::string> asString;
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInt;
    std::optional<std::uint64_t> asUInt;
    std::optional<double> asDouble;
    std::optional<RatioType> asRatio;
};

// The reader is passed as a callable so that the call itself takes place inside the check that
// expects the exception.
template <class T, class Read>
void ExpectRead(const std::optional<T>& expected, Read read, const char* reader)
{
    SCOPED_TRACE(reader);
    if (expected)
        EXPECT_EQ(read(), *expected);
    else
        EXPECT_THROW(read(), PropertyException);
}

// GetInt and GetUInt cut towards zero: -2.5 gives -2 and -7/2 gives -3. GetUInt refuses negative
// values, and both refuse 1e30 as out of range. GetBool takes bools and integers, where nonzero is
// true, but not text or doubles. Text must be a number to its end, so "12abc" gives none, and
// "-3/4" is a number for GetRatio but not for GetInt or GetDouble.
TEST(PropertyTest, ReadersConvertWhatTheyCanAndRefuseTheRest)
{
    // Too large for a signed 64-bit integer, so GetInt refuses it, and so does GetRatio, whose
    // parts are signed. As a double it rounds to 2^64.
    constexpr std::uint64_t kUIntMax = std::numeric_limits<std::uint64_t>::max();
    const std::nullopt_t no = std::nullopt;
    Property container("c");
    container.Add(Property("x", 1));

    const ReadCase cases[] = {
        {"empty", Property("p"), "", no, no, no, no, no},
        {"bool", Property("p", true), "true", true, no, no, no, no},
        {"false", Property("p", false), "false", false, no, no, no, no},
        {"negative int", Property("p", -7), "-7", true, -7, no, -7.0, RatioType(-7)},
        {"zero int", Property("p", 0), "0", false, 0, 0u, 0.0, RatioType(0)},
        {"largest uint", Property("p", kUIntMax), "18446744073709551615", true, no, kUIntMax,
         18446744073709551615.0, no},
        {"double", Property("p", 2.5), "2.5", no, 2, 2u, 2.5, no},
        {"negative double", Property("p", -2.5), "-2.5", no, -2, no, -2.5, no},
        {"huge double", Property("p", 1e30), "1e+30", no, no, no, 1e30, no},
        {"number text", Property("p", "42"), "42", no, 42, 42u, 42.0, RatioType(42)},
        {"ratio text", Property("p", "-3/4"), "-3/4", no, no, no, no, RatioType(-3, 4)},
        {"text with tail", Property("p", "12abc"), "12abc", no, no, no, no, no},
        {"ratio", Property("p", RatioType(7, 2)), "7/2", no, 3, 3u, 3.5, RatioType(7, 2)},
        {"negative ratio", Property("p", RatioType(-7, 2)), "-7/2", no, -3, no, -3.5, RatioType(-7, 2)},
        {"container", container, no, no, no, no, no, no},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Property& p = c.property;
        ExpectRead(
            c.asString, [&p] { return p.GetString(); }, "GetString");
        ExpectRead(
            c.asBool, [&p] { return p.GetBool(); }, "GetBool");
        ExpectRead(
            c.asInt, [&p] { return p.GetInt(); }, "GetInt");
        ExpectRead(
            c.asUInt, [&p] { return p.GetUInt(); }, "GetUInt");
        ExpectRead(
            c.asDouble, [&p] { return p.GetDouble(); }, "GetDouble");
        ExpectRead(
            c.asRatio, [&p] { return p.GetRatio(); }, "GetRatio");
    }
}

// The exception must name the property that refused, with the type Container it got from its
// child, and not the child gain, which could be read as 2.
TEST(PropertyTest, RefusedReadNamesThePropertyAndItsType)
{
    Property settings("settings");
    settings.CreateChildT("gain", 2);

    const PropertyException e = CatchAs<PropertyException>([&settings] { settings.GetInt(); });
    EXPECT_EQ(InfoOf<TagPropertyName>(e), "settings");
    EXPECT_EQ(InfoOf<TagPropertyType>(e), "Container");
    EXPECT_NE(InfoOf<TagDescription>(e), "<missing>");
}

// The type follows the C++ type of the new value, not the former type: p goes from Container to
// String, UInt and Int.
TEST(PropertyTest, SetValueReplacesValueTypeAndChildren)
{
    Property p("p");
    p.CreateChildT("child", 1);
    p.SetValue("text");
    EXPECT_EQ(p.GetType(), Property::String);
    EXPECT_EQ(p.Count(), 0u);
    p.SetValue(3u);
    EXPECT_EQ(p.GetType(), Property::UInt);
    p.SetValue(-3);
    EXPECT_EQ(p.GetType(), Property::Int);
    EXPECT_EQ(p.GetInt(), -3);
}

// ---------------------------------------------------------------------------------------------------
// Children

TEST(PropertyTest, ChildrenAreFoundByNameAndPosition)
{
    // The children are a = 1, b = 2, a = 3 in this order. A name finds the first match, so the
    // second a is reached by position 2.
    Property root("root");
    root.CreateChildT("a", 1);
    root.CreateChildT("b", 2);
    root.CreateChildT("a", 3);

    EXPECT_TRUE(root.ChildExists("b"));
    EXPECT_FALSE(root.ChildExists("z"));
    EXPECT_EQ(root["a"].GetInt(), 1);
    // The position is spelled as std::size_t to pick the access by position; a bare 0 could also
    // be taken as a null pointer, and so as a name.
    EXPECT_EQ(root[std::size_t{2}].GetInt(), 3);
    EXPECT_EQ(Property("scalar", 1).Count(), 0u);

    const Property& constRoot = root;
    const PropertyException missing = CatchAs<PropertyException>([&constRoot] { constRoot["z"]; });
    EXPECT_EQ(InfoOf<TagPropertyName>(missing), "z");
    EXPECT_NE(InfoOf<TagDescription>(missing), "<missing>");
    EXPECT_THROW(root[std::size_t{3}], PropertyException);
    EXPECT_THROW(Property("scalar", 1)[std::size_t{0}], PropertyException);
}

TEST(PropertyTest, SetChildReplacesTheFirstOfThatNameAndAppendsOtherwise)
{
    Property root("root");
    EXPECT_EQ(root.GetType(), Property::Empty);
    root.CreateChildT("gain", 1);
    EXPECT_EQ(root.GetType(), Property::Container);
    root.CreateChildT("mode", "fast");
    root.CreateChildT("gain", 2);

    // Hits the gain at position 0 and turns it from Int into Double, while the one at position 2
    // keeps 2. Comparing addresses shows that the reference returned is the stored child and not a
    // copy.
    Property& replaced = root.SetChildT("gain", 0.5);
    EXPECT_EQ(&replaced, &root[std::size_t{0}]);
    EXPECT_EQ(replaced.GetType(), Property::Double);
    EXPECT_EQ(root[std::size_t{2}].GetInt(), 2);

    Property& added = root.SetChildT("level", RatioType(1, 3));
    ASSERT_EQ(root.Count(), 4u);
    EXPECT_EQ(&added, &root[std::size_t{3}]);
    EXPECT_EQ(added.GetName(), "level");

    // A Container child given a value loses its own children.
    root["mode"].SetValue(std::string());
    // Add returns the stored child, so SetChildT works on nested and not on root.
    root.Add(Property("nested")).SetChildT("deep", 1);
    root.SetChildT("nested", true);
    EXPECT_EQ(root["nested"].Count(), 0u);
    EXPECT_TRUE(root["nested"].GetBool());

    // CreateChildT appends without looking for the name: the four children, nested and a second
    // level make 6.
    root.CreateChildT("level", 7);
    EXPECT_EQ(root.Count(), 6u);
}

// A property that holds a value takes no children, unlike an empty one, which becomes a Container.
// A refused call must also leave the property as it was.
TEST(PropertyTest, ScalarRefusesChildren)
{
    const struct
    {
        const char* method;
        std::function<void(Property&)> call;
    } cases[] = {
        {"SetChildT", [](Property& p) { p.SetChildT("x", 1); }},
        {"CreateChildT", [](Property& p) { p.CreateChildT("x", 1); }},
        {"Add", [](Property& p) { p.Add(Property("x", 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        Property title("title", "Holiday");
        const MethodIsNotApplicable e = CatchAs<MethodIsNotApplicable>([&] { c.call(title); });
        EXPECT_EQ(InfoOf<TagPropertyName>(e), "title");
        EXPECT_EQ(InfoOf<TagPropertyType>(e), "String");
        EXPECT_NE(InfoOf<TagDescription>(e).find(c.method), std::string::npos);
        EXPECT_NE(InfoOf<TagCallStack>(e), "<missing>");
        EXPECT_EQ(title, Property("title", "Holiday"));
    }
}

TEST(PropertyTest, CopyIsDeepAndEqualityComparesEverything)
{
    Property original("root");
    original.Add(Property("inner")).SetChildT("leaf", 1);
    original.CreateChildT("tail", "t");

    Property copy = original;
    EXPECT_EQ(copy, original);
    // Changes a grandchild, because a copy that shared its nested children would turn the
    // original's leaf into 2 as well.
    copy["inner"]["leaf"].SetValue(2);
    EXPECT_EQ(original["inner"]["leaf"].GetInt(), 1);
    EXPECT_NE(copy, original);

    // The same children in another order are not equal, and neither are 1 and 1u, since the type
    // counts as well as the number.
    Property reordered("root");
    reordered.Add(original["tail"]);
    reordered.Add(original["inner"]);
    EXPECT_NE(reordered, original);
    EXPECT_NE(Property("n", 1), Property("n", 1u));
    EXPECT_NE(Property("n", 1), Property("m", 1));

    // Adding a property to itself adds a copy of what it was.
    Property self("self");
    self.CreateChildT("x", 1);
    // The copy must be taken before the list of children grows: self ends up with x and the copy,
    // and the copy holds x alone.
    self.Add(self);
    ASSERT_EQ(self.Count(), 2u);
    EXPECT_EQ(self[std::size_t{1}].Count(), 1u);
}

TEST(PropertyTest, StatisticsHelpersBuildContainers)
{
    const Property statistics = MakeStatistics("decode", -5, 12u);
    EXPECT_EQ(statistics.GetName(), "decode");
    EXPECT_EQ(statistics.GetType(), Property::Container);
    EXPECT_EQ(statistics["time"].GetType(), Property::Int);
    EXPECT_EQ(statistics["time"].GetInt(), -5);
    EXPECT_EQ(statistics["count"].GetType(), Property::UInt);
    EXPECT_EQ(statistics["count"].GetUInt(), 12u);

    // Unlike Property(), which is Empty, the root item is a Container before it has a child.
    const Property root = GetRootItem();
    EXPECT_EQ(root.GetName(), "");
    EXPECT_EQ(root.GetType(), Property::Container);
    EXPECT_EQ(root.Count(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Ratios

TEST(RatioTest, ReadsIntegersAndFractionsOnly)
{
    // canonical is the text StringFromRatio gives for the value read; nullptr where reading fails.
    const struct
    {
        // One sign may stand before each number, and blanks may surround the whole text but not
        // split it: "  7 \t" reads as 7, while "3 /4" fails.
        const char* text;
        // Lowest terms, with the sign on the numerator and "/1" for whole numbers.
        // 4/-9223372036854775808 is 4 over -2^63, which shortens to -1/2^61 and fits.
        // 1/-9223372036854775808 cannot be shortened, and its denominator 2^63 is one above the
        // largest signed 64-bit value, so it fails.
        const char* canonical;
    } cases[] = {
        {"3/4", "3/4"},
        {"6/8", "3/4"},
        {"-3/4", "-3/4"},
        {"3/-4", "-3/4"},
        {"-3/-4", "3/4"},
        {"+5", "5/1"},
        {"  7 \t", "7/1"},
        {"0/5", "0/1"},
        {"9223372036854775807/1", "9223372036854775807/1"},
        {"-9223372036854775808", "-9223372036854775808/1"},
        {"4/-9223372036854775808", "-1/2305843009213693952"},
        {"1/-9223372036854775808", nullptr},
        {"9223372036854775808", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"/", nullptr},
        {"3/", nullptr},
        {"/4", nullptr},
        {"3/0", nullptr},
        {"a/b", nullptr},
        {"3.5", nullptr},
        {"3 /4", nullptr},
        {"3/4/5", nullptr},
        {"1e3", nullptr},
        {"--3", nullptr},
        {"+-3", nullptr},
        {"0x10", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // A value that is not in the table, so a failed read that still wrote to its output would
        // show.
        const RatioType untouched(99, 7);
        RatioType ratio = untouched;
        const bool read = RatioFromString(c.text, ratio);
        ASSERT_EQ(read, c.canonical != nullptr);
        if (!read) {
            EXPECT_EQ(ratio, untouched);
            continue;
        }
        EXPECT_EQ(StringFromRatio(ratio), c.canonical);
        RatioType again;
        ASSERT_TRUE(RatioFromString(c.canonical, again));
        EXPECT_EQ(again, ratio);
    }
}

// ---------------------------------------------------------------------------------------------------
// Text form

std::string ToText(const Property& root, bool indented)
{
    const SP<DataOutputString> output(new DataOutputString);
    PropertySerializer::Serialize(root, *output, indented);
    return output->GetString();
}

// The default root already has a name and a value, so a test sees whether Deserialize replaces or
// clears what was there before.
Property FromText(const std::string& text, bool strict, Property root = Property("previous", 1))
{
    const SP<DataInputString> input(new DataInputString(text));
    PropertySerializer::Deserialize(*input, root, strict);
    return root;
}

// A tree with every type, repeated names, empty containers and the values hardest to keep.
Property MakeRichTree()
{
    Property root("root");
    // An unnamed Empty child, which must not be confused with the unnamed Container added last.
    root.Add(Property());
    root.Add(Property("flag", true));
    root.Add(Property("flag", false));

    Property& numbers = root.Add(Property("numbers"));
    numbers.Add(Property("int min", std::numeric_limits<std::int64_t>::min()));
    numbers.Add(Property("int max", std::numeric_limits<std::int64_t>::max()));
    // 2^53 + 1 = 9007199254740993 has no exact double; a reader going through double would give
    // 9007199254740992.
    numbers.Add(Property("beyond 2^53", (std::int64_t{1} << 53) + 1));
    numbers.Add(Property("minus 2^53", -(std::int64_t{1} << 53)));
    numbers.Add(Property("uint max", std::numeric_limits<std::uint64_t>::max()));
    numbers.Add(Property("uint 2^53", std::uint64_t{1} << 53));
    // Its digits are the same as those of an Int 0, so the type must be written along with the
    // value.
    numbers.Add(Property("uint zero", 0u));
    // JSON has no number for infinity, and 4.0 must stay a Double. The seven integers above take
    // positions 0 to 6, so -0.0 sits at position 9, where the round-trip test looks for it; a
    // number added before it would move it.
    for (double value : {0.1, 1.0 / 3.0, -0.0, 1e300, std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 4.0}) {
        numbers.Add(Property("double", value));
    }
    numbers.Add(Property("ratio", RatioType(-3, 4)));
    numbers.Add(Property("ratio max", RatioType(std::numeric_limits<long long>::max(), 2)));
    numbers.Add(Property("ratio min", RatioType(std::numeric_limits<long long>::min())));

    Property& texts = root.Add(Property("texts"));
    // An empty text is still a String and must not come back as an Empty property.
    texts.Add(Property("", ""));
    texts.Add(Property("größe ✓ 写真", "Ünïcode ✓ 🙂"));
    // Holds a nul in the middle, so the length is passed along, less the closing nul. A string
    // built from the pointer alone would end at the inner one.
    const char escapes[] = "quote \" backslash \\ nul \0 tab \t";
    texts.Add(Property("escapes", std::string(escapes, sizeof(escapes) - 1)));
    // Not valid UTF-8: 0xff does not occur in it, and 0xc3 needs a continuation byte after it, not
    // a space. JSON text cannot hold such bytes as they are, yet they must come back unchanged.
    texts.Add(Property(std::string("bad \xff name"), std::string("bad \xc3 value")));
    texts.Add(Property("numberish", "12"));
    texts.Add(Property("large", std::string(200 * 1024, 'x')));

    // Add returns the child just added, so the chain goes one level down at a time: level, level,
    // level, leaf.
    root.Add(Property("level")).Add(Property("level")).Add(Property("level")).SetChildT("leaf", "bottom");
    root.Add(GetRootItem());
    return root;
}

class PropertyTextTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(PropertyTextTest, ReadsBackExactlyTheTreeWritten)
{
    const bool indented = GetParam();
    const Property tree = MakeRichTree();
    const std::string text = ToText(tree, indented);
    // A line break followed by two spaces may appear in the indented layout alone, which shows
    // that the flag has an effect.
    EXPECT_EQ(text.find("\n  ") != std::string::npos, indented);

    const Property back = FromText(text, true);
    EXPECT_EQ(back, tree);
    // Equality does not see the sign of zero.
    EXPECT_TRUE(std::signbit(back["numbers"][std::size_t{9}].GetDouble()));
    EXPECT_EQ(ToText(back, indented), text);

    // NaN compares unequal to itself, so it stands apart from the tree and is checked by its type
    // and isnan.
    const Property notANumber = FromText(ToText(Property("nan", std::nan("")), indented), true);
    EXPECT_EQ(notANumber.GetType(), Property::Double);
    EXPECT_TRUE(std::isnan(notANumber.GetDouble()));

    // These differ in name or type alone, so both must survive for a root without value or
    // children.
    for (const Property& single : {Property(), Property("empty"), GetRootItem()}) {
        EXPECT_EQ(FromText(ToText(single, indented), true), single);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PropertyTextTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Indented" : "Compact";
                         });

// A strict read throws, while a lenient one gives an empty unnamed property. The parameterized
// tests run as Layouts/PropertyTextTest, so this plain TEST may share their suite name.
TEST(PropertyTextTest, MalformedTextThrowsWhenStrictAndEmptiesTheTreeOtherwise)
{
    // Wraps a node in an otherwise valid document, so the fault lies in the node alone.
    const auto node = [](const std::string& body) { return R"({"schemaVersion":1,"root":)" + body + "}"; };
    const struct
    {
        const char* label;
        // The quoted Int 9223372036854775808 is 2^63, one above the largest value. In "bad
        // grandchild" the levels around the 7 are well formed, so the error has to come up from
        // further down.
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"not JSON", "property tree"},
        {"cut short", R"({"schemaVersion":1,"root":{"name":"a","type":"Int","value":1)"},
        {"array document", "[1,2]"},
        {"no root", R"({"schemaVersion":1})"},
        {"newer schema", R"({"schemaVersion":2,"root":{"name":"","type":"Empty"}})"},
        {"root not an object", node("5")},
        {"no name", node(R"({"type":"Empty"})")},
        {"unknown type", node(R"({"name":"a","type":"Complex","value":1})")},
        {"no type", node(R"({"name":"a","value":1})")},
        {"fractional int", node(R"({"name":"a","type":"Int","value":1.5})")},
        {"int text with tail", node(R"({"name":"a","type":"Int","value":"12x"})")},
        {"int beyond range", node(R"({"name":"a","type":"Int","value":"9223372036854775808"})")},
        {"imprecise int", node(R"({"name":"a","type":"Int","value":1e300})")},
        {"negative uint", node(R"({"name":"a","type":"UInt","value":-1})")},
        {"bool as text", node(R"({"name":"a","type":"Bool","value":"yes"})")},
        {"double as object", node(R"({"name":"a","type":"Double","value":{}})")},
        {"zero denominator", node(R"({"name":"a","type":"Ratio","value":"1/0"})")},
        {"string as number", node(R"({"name":"a","type":"String","value":3})")},
        {"bad base64", node(R"({"nameBase64":"*","type":"Empty"})")},
        {"container without children", node(R"({"name":"a","type":"Container"})")},
        {"bad grandchild",
         node(
             R"({"name":"a","type":"Container","children":[{"name":"b","type":"Container","children":[7]}]})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const JsonException e = CatchAs<JsonException>([&c] { FromText(c.text, true); });
        EXPECT_NE(InfoOf<JsonException::TagParseError>(e), "<missing>");
        EXPECT_NE(InfoOf<TagDescription>(e), "<missing>");
        Property root;
        EXPECT_NO_THROW(root = FromText(c.text, false));
        // Neither the well-formed part of the text nor the previous root passed in by FromText may
        // remain.
        EXPECT_EQ(root, Property());
    }

    // The colon is left out, an error of JSON grammar, and for this the parse error must also give
    // a position.
    const JsonException notJson = CatchAs<JsonException>([] { FromText("{\"a\" 1}", true); });
    EXPECT_NE(InfoOf<JsonException::TagParseError>(notJson).find(" at offset "), std::string::npos);
}

}  // namespace
}  // namespace Core
}  // namespace Zelbor

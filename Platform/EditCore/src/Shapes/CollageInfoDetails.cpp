/*
 * Compares, writes and reads the drawing settings of a collage. A cell is a list of whole numbers,
 * which Serialize turns into comma-separated text with JoinSquares and Deserialize turns back with
 * SplitSquares. Cell lists are stored one per collection element, under a key that is the
 * element's own index.
 */
#include <EditCore/Shapes/CollageInfoDetails.h>

#include <EditCore/Serialization/SerializerHelper.h>

#include <glog/logging.h>

#include <cctype>
#include <charconv>
#include <string>

namespace Zelbor {
namespace DovizIded {
namespace CollageInfoDetails {

namespace {

const std::string KEY_COLOR = "Color";
const std::string KEY_SECOND_COLOR = "SecondColor";
const std::string KEY_RADIUS = "Radius";
const std::string KEY_WIDTH = "Width";
const std::string KEY_ROWS = "Rows";
const std::string KEY_COLS = "Cols";
const std::string KEY_CELL_WIDTH = "CellWidth";
const std::string KEY_CELLS = "Cells";
const std::string KEY_ITEMS = "Items";

// Puts commas between the numbers but not at the ends: {0, 1, 4} becomes "0,1,4", and an empty
// list gives an empty text.
std::string JoinSquares(const std::vector<int>& squares)
{
    std::string text;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(squares[i]);
    }
    return text;
}

// Reads back what JoinSquares writes, and also accepts spaces around the numbers. A bad part is
// logged and left out while the rest is kept, so "0, 1,x,4" gives {0, 1, 4}.
std::vector<int> SplitSquares(const std::string& text)
{
    std::vector<int> squares;
    std::size_t start = 0;
    // The last part ends at text.size(), which moves start one past it and ends the loop. An empty
    // text takes one pass and yields nothing.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t first = start;
        std::size_t last = end;
        // The cast is needed because isspace is undefined for negative char values other than EOF.
        while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
            ++first;
        while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
            --last;
        // A blank part, as in "1,,2", is skipped without a warning.
        if (first < last) {
            int square = 0;
            const auto result = std::from_chars(text.data() + first, text.data() + last, square);
            // Checking the end pointer rejects a part such as "3a", where from_chars would stop
            // after the 3 and report success. A number too large for int sets ec.
            if (result.ec == std::errc() && result.ptr == text.data() + last)
                squares.push_back(square);
            else
                LOG(WARNING) << "Collage cell list \"" << text
                             << "\" holds a value that is not a whole number";
        }
        start = end + 1;
    }
    return squares;
}

}  // namespace

bool RenderingType::operator==(const RenderingType& other) const
{
    return GetGrid() == other.GetGrid() && Color == other.Color && SecondColor == other.SecondColor &&
           Near(Radius, other.Radius) && Near(Width, other.Width) && Items == other.Items;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_COLOR, Color);
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_SECOND_COLOR, SecondColor);
    serializer->WriteDouble(KEY_RADIUS, Radius);
    serializer->WriteDouble(KEY_WIDTH, Width);
    serializer->WriteInt(KEY_ROWS, Rows);
    serializer->WriteInt(KEY_COLS, Cols);
    serializer->WriteInt(KEY_CELL_WIDTH, CellWidth);
    const SP<RudidUtil::ISerializerCollection> cells = serializer->CreateCollection(KEY_CELLS);
    // The third cell list goes into element 2 under the key "2"; Deserialize builds the key the
    // same way, so both must change together.
    for (std::size_t i = 0; i < Cells.size(); ++i)
        cells->AddElement()->WriteString(std::to_string(i), JoinSquares(Cells[i]));
    const SP<RudidUtil::ISerializerCollection> items = serializer->CreateCollection(KEY_ITEMS);
    for (std::size_t i = 0; i < Items.size(); ++i)
        items->AddElement();
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_COLOR, Color);
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_SECOND_COLOR, SecondColor);
    Radius = serializer->ReadDouble(KEY_RADIUS, Radius);
    Width = serializer->ReadDouble(KEY_WIDTH, Width);
    Rows = serializer->ReadInt(KEY_ROWS, Rows);
    Cols = serializer->ReadInt(KEY_COLS, Cols);
    CellWidth = serializer->ReadInt(KEY_CELL_WIDTH, CellWidth);
    if (const SP<const RudidUtil::ISerializerCollection> cells = serializer->GetCollection(KEY_CELLS)) {
        // Cleared only once the collection is found, so data without one leaves the present cells
        // in place.
        Cells.clear();
        for (std::size_t i = 0; i < cells->Count(); ++i)
            Cells.push_back(SplitSquares(cells->At(i)->ReadString(std::to_string(i), std::string())));
    }
    if (const SP<const RudidUtil::ISerializerCollection> items = serializer->GetCollection(KEY_ITEMS))
        Items.assign(items->Count(), CollageItem());
}

}  // namespace CollageInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor

/*
 * Compares and stores the values a text is drawn with. Serialize and Deserialize use the same keys
 * on one serializer node, while scale, shear and projection write and read their own parts there.
 * Reading lays the stored values over the present ones, so a field without a stored value keeps
 * what it had. Of the two comparisons, operator== covers every stored field and IsEqualSize a
 * subset of them.
 */
#include <EditCore/Shapes/TextInfoDetails.h>

#include <EditCore/Serialization/SerializerHelper.h>

namespace Zelbor {
namespace DovizIded {
namespace TextInfoDetails {

namespace {

using Helper = CoreUtil::SerializerHelper;

// These keys are the stored format: a text saved under one name is no longer found once the name
// changes, and the field then silently keeps its earlier value.
const std::string KEY_TEXT_COLOR = "TextColor";
const std::string KEY_OUTLINE_COLOR = "OutlineColor";
// A prefix, not a whole key: scale builds its own keys from it, so writing and reading must pass
// the same one.
const std::string PREFIX_TEXT_SCALE = "TextScale";
const std::string KEY_CARRIED_REAL = "CarriedReal";
const std::string KEY_OUTLINE_THICKNESS = "OutlineThickness";
const std::string KEY_CARRIED_INTEGER = "CarriedInteger";
const std::string KEY_CARRIED_REALS = "CarriedReals";
const std::string KEY_BORDER_COLOR = "BorderColor";
const std::string KEY_BORDER_THICKNESS = "BorderThickness";
const std::string KEY_BACKGROUND_COLOR = "BackgroundColor";
const std::string KEY_TEXT = "Text";
const std::string KEY_ALIGNMENT = "Alignment";
const std::string KEY_FONT_FAMILY = "FontFamily";
const std::string KEY_FONT_SIZE = "FontSize";
const std::string KEY_FONT_STYLE = "FontStyle";
const std::string KEY_LETTER_ANGLE = "LetterAngle";
const std::string KEY_DEFORMATION_TYPE = "DeformationType";
const std::string KEY_DEFORMATION_STRENGTH = "DeformationStrength";
const std::string KEY_WIDTH = "Width";
const std::string KEY_HEIGHT = "Height";

// Each element of a collection of reals holds its number under this key.
const std::string KEY_VALUE = "value";

// Writes one element per number, in order: {1.5, 2} gives two elements, with 1.5 and 2 as their
// values. The collection is created for an empty list too, which lets a reader tell an empty list
// from one that was never written.
void WriteReals(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                const std::vector<double>& values)
{
    const SP<RudidUtil::ISerializerCollection> collection = serializer->CreateCollection(key);
    for (double value : values)
        collection->AddElement()->WriteDouble(KEY_VALUE, value);
}

// Replaces the whole list and never merges: a collection with no elements empties it, while an
// absent one leaves it untouched.
void ReadReals(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
               std::vector<double>& values)
{
    const SP<const RudidUtil::ISerializerCollection> collection = serializer->GetCollection(key);
    if (!collection)
        return;
    values.clear();
    // An element without a number still counts as 0, so the later ones keep their positions.
    for (std::size_t i = 0; i < collection->Count(); ++i)
        values.push_back(collection->At(i)->ReadDouble(KEY_VALUE, 0.0));
}

// Compares position by position with the tolerance of Near, so the same numbers in another order
// differ. Two empty lists are equal.
bool NearAll(const std::vector<double>& a, const std::vector<double>& b)
{
    // Must come before the loop, which indexes b by the length of a.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!RenderingTypeBase::Near(a[i], b[i]))
            return false;
    }
    return true;
}

}  // namespace

// Looks at the text, its font, alignment, letter angle, deformation, shear and projection.
// Colours, the text scale, the outline and border thicknesses, the carried values and the stored
// width and height are left out, so two texts that differ only in colour are equal here but not
// for operator==.
bool RenderingType::IsEqualSize(const RenderingType& other) const
{
    return text == other.text && fontFamily == other.fontFamily && fontSize == other.fontSize &&
           fontStyle == other.fontStyle && alignment == other.alignment && shear == other.shear &&
           projection == other.projection && Near(letterAngle, other.letterAngle) &&
           deformationType == other.deformationType && Near(deformationStrength, other.deformationStrength);
}

// Reals are compared through Near, whole numbers, strings and colours with ==. Equal therefore
// does not mean identical: a tiny change of width can go unnoticed. A new field has to be added
// here as well as to Serialize and Deserialize, or a change of it alone would not count as a
// difference.
bool RenderingType::operator==(const RenderingType& other) const
{
    return textColor == other.textColor && outlineColor == other.outlineColor && scale == other.scale &&
           shear == other.shear && projection == other.projection && Near(carriedReal, other.carriedReal) &&
           Near(outlineThickness, other.outlineThickness) && carriedInteger == other.carriedInteger &&
           NearAll(carriedReals, other.carriedReals) && borderColor == other.borderColor &&
           Near(borderThickness, other.borderThickness) && backgroundColor == other.backgroundColor &&
           text == other.text && alignment == other.alignment && fontFamily == other.fontFamily &&
           fontSize == other.fontSize && fontStyle == other.fontStyle &&
           Near(letterAngle, other.letterAngle) && deformationType == other.deformationType &&
           Near(deformationStrength, other.deformationStrength) && Near(width, other.width) &&
           Near(height, other.height);
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    Helper::WriteColor(serializer, KEY_TEXT_COLOR, textColor);
    Helper::WriteColor(serializer, KEY_OUTLINE_COLOR, outlineColor);
    scale.SerializeWithPrefix(serializer, PREFIX_TEXT_SCALE);
    // Shear and projection get no prefix and share the node with the keys of this file, so a new
    // key here must not be one they use.
    shear.Serialize(serializer);
    projection.Serialize(serializer);
    serializer->WriteDouble(KEY_CARRIED_REAL, carriedReal);
    serializer->WriteDouble(KEY_OUTLINE_THICKNESS, outlineThickness);
    serializer->WriteInt(KEY_CARRIED_INTEGER, carriedInteger);
    WriteReals(serializer, KEY_CARRIED_REALS, carriedReals);
    Helper::WriteColor(serializer, KEY_BORDER_COLOR, borderColor);
    serializer->WriteDouble(KEY_BORDER_THICKNESS, borderThickness);
    Helper::WriteColor(serializer, KEY_BACKGROUND_COLOR, backgroundColor);
    serializer->WriteString(KEY_TEXT, text);
    serializer->WriteInt(KEY_ALIGNMENT, alignment);
    serializer->WriteString(KEY_FONT_FAMILY, fontFamily);
    serializer->WriteInt(KEY_FONT_SIZE, fontSize);
    serializer->WriteInt(KEY_FONT_STYLE, fontStyle);
    serializer->WriteDouble(KEY_LETTER_ANGLE, letterAngle);
    serializer->WriteInt(KEY_DEFORMATION_TYPE, deformationType);
    serializer->WriteDouble(KEY_DEFORMATION_STRENGTH, deformationStrength);
    serializer->WriteDouble(KEY_WIDTH, width);
    serializer->WriteDouble(KEY_HEIGHT, height);
}

// Each read passes the present value as the fallback. The result thus depends on the object it is
// called on: for a node that lacks FontSize, an object with size 30 keeps 30. Start from a fresh
// object to get the defaults instead.
void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    Helper::ReadColor(serializer, KEY_TEXT_COLOR, textColor);
    Helper::ReadColor(serializer, KEY_OUTLINE_COLOR, outlineColor);
    scale.DeserializeWithPrefix(serializer, PREFIX_TEXT_SCALE);
    shear.Deserialize(serializer);
    projection.Deserialize(serializer);
    carriedReal = serializer->ReadDouble(KEY_CARRIED_REAL, carriedReal);
    outlineThickness = serializer->ReadDouble(KEY_OUTLINE_THICKNESS, outlineThickness);
    carriedInteger = serializer->ReadInt(KEY_CARRIED_INTEGER, carriedInteger);
    ReadReals(serializer, KEY_CARRIED_REALS, carriedReals);
    Helper::ReadColor(serializer, KEY_BORDER_COLOR, borderColor);
    borderThickness = serializer->ReadDouble(KEY_BORDER_THICKNESS, borderThickness);
    Helper::ReadColor(serializer, KEY_BACKGROUND_COLOR, backgroundColor);
    text = serializer->ReadString(KEY_TEXT, text);
    alignment = serializer->ReadInt(KEY_ALIGNMENT, alignment);
    fontFamily = serializer->ReadString(KEY_FONT_FAMILY, fontFamily);
    fontSize = serializer->ReadInt(KEY_FONT_SIZE, fontSize);
    fontStyle = serializer->ReadInt(KEY_FONT_STYLE, fontStyle);
    letterAngle = serializer->ReadDouble(KEY_LETTER_ANGLE, letterAngle);
    deformationType = serializer->ReadInt(KEY_DEFORMATION_TYPE, deformationType);
    deformationStrength = serializer->ReadDouble(KEY_DEFORMATION_STRENGTH, deformationStrength);
    width = serializer->ReadDouble(KEY_WIDTH, width);
    height = serializer->ReadDouble(KEY_HEIGHT, height);
}

}  // namespace TextInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ProjectionType.h>
#include <EditCore/Shapes/RenderingTypeBase.h>
#include <EditCore/Shapes/ScaleType.h>
#include <EditCore/Shapes/ShearType.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace TextInfoDetails {

// What a text shape draws: the text with its font, its colours and outline, the text area with its
// border and background, and the deformations of the text. Sizes are in frame pixels.
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase
{
public:
    enum Alignment : int
    {
        AlignLeft = 0,
        AlignCenter = 1,
        AlignRight = 2,
    };
    // Bits of fontStyle.
    enum FontStyle : int
    {
        Bold = 1,
        Italic = 2,
        Underline = 4,
    };
    enum DeformationType : int
    {
        DeformationNone = 0,
        DeformationArc = 1,
        DeformationWave = 3,
        DeformationFishEye = 6,
    };

    // Whether the two texts lay out to the same size: the same text, font, style, size and deformation,
    // and the shear, projection and letter angle of the layout.
    bool IsEqualSize(const RenderingType& other) const;

    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    // The scale is written with the prefix "TextScale", the record's own scale having "Scale".
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    // The glyphs' fill; its alpha is the text's opacity.
    Proc::Color textColor{255, 255, 255, 255};
    Proc::Color outlineColor{0, 0, 0, 255};
    ScaleType scale;
    ShearType shear;
    ProjectionType projection;
    // Kept and written with the record; no tool reads it.
    double carriedReal = 0.0;
    // The glyph outline's width is outlineThickness * 10 * fontSize / 96.
    double outlineThickness = 0.0;
    // Kept and written with the record; no tool reads them.
    int carriedInteger = 0;
    std::vector<double> carriedReals;
    Proc::Color borderColor{0, 0, 0, 255};
    // The text area's border width is borderThickness * 10 * fontSize * 0.5.
    double borderThickness = 0.0;
    Proc::Color backgroundColor{0, 0, 0, 255};
    // UTF-8; line feeds separate lines.
    std::string text;
    int alignment = AlignCenter;
    std::string fontFamily;
    int fontSize = 96;
    int fontStyle = 0;
    // Degrees every letter is turned by.
    double letterAngle = 0.0;
    int deformationType = DeformationNone;
    // Within 1e-5 of 0: no deformation.
    double deformationStrength = 0.0;
    // The size of the text area; 0 (within 1e-5) while the text is not sized yet.
    double width = 0.0;
    double height = 0.0;
};

}  // namespace TextInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor

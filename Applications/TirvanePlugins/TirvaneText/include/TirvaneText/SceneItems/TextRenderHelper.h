#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <EditCore/Shapes/TextInfoDetails.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// One line of a text: its glyph outlines (winding fill) from its base line at y 0, and its rectangle.
struct TextLine
{
    QPainterPath path;
    QRectF rect;
};

// The steps of a text's layout: its lines as glyph outlines, then the shear, the perspective and the
// deformation (arc, wave, fish eye) applied to the outline as geometry.
namespace TextRenderHelper {

using RenderingType = DovizIded::TextInfoDetails::RenderingType;

// The lines of the text (the placeholder when the text is empty), split at line feeds, empty lines kept;
// straight, or with every letter turned by letterAngle.
TIRVANETEXT_EXPORT std::vector<TextLine> GetData(const RenderingType& values, const QFont& font,
                                                 const QFontMetricsF& metrics);
// Nothing while both values lie within 1e-5 of 0.
TIRVANETEXT_EXPORT void ApplyShear(const RenderingType& values, QPainterPath& path);
// The path moved through the transform as QTransform::map moves it; an affine transform works in the
// path's own storage rather than in a copy.
TIRVANETEXT_EXPORT void MapAffine(const QTransform& transform, QPainterPath& path);
// The path through the steps in turn, every curve kept a curve: its control points are mapped, the curve
// first cut into pieces until each mapped piece lies within tolerance of its exact image (a projective
// image of a cubic is not a cubic). False, with the path untouched, when a step brings part of the path
// near or behind the eye, where Qt's own mapping clips it.
TIRVANETEXT_EXPORT bool MapProjective(const std::vector<QTransform>& steps, double tolerance,
                                      QPainterPath& path);
// The path centred on the origin, turned by projection X degrees about the vertical axis, then by
// projection Y degrees about the horizontal one, as Qt's projective rotations turn it.
TIRVANETEXT_EXPORT void ApplyPerspective(const RenderingType& values, QPainterPath& path);
// The deformation of deformationType at deformationStrength; none while the strength lies within 1e-5 of
// 0 or for a type without a deformation.
TIRVANETEXT_EXPORT void ApplyDeformation(const RenderingType& values, QPainterPath& path,
                                         const QFontMetricsF& metrics);

// The font of the values at a point size: family, weight (bold), italic and underline from fontStyle.
TIRVANETEXT_EXPORT QFont FontAt(const RenderingType& values, int pointSize);
// The point size the text is laid out at for a requested size: the smallest size the font offers at or
// above it, its largest offered size above them all (the result is then scaled to the request).
TIRVANETEXT_EXPORT int LayoutPointSize(const RenderingType& values, int fontSize);
// A record's font size brought into 1..9999.
TIRVANETEXT_EXPORT int ClampedFontSize(int fontSize);

}  // namespace TextRenderHelper
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QPolygon>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// A simple closed piece of an outline and its orientation label (true: clockwise on screen).
using OutlineSection = std::pair<QPolygon, bool>;
// The points an outline visits more than once, each once in point order, and its simple sections.
using OutlineSections = std::pair<QPolygon, std::vector<OutlineSection>>;

// Inserts every crossing of two non-adjacent edges of the closed outline into both edges, in place.
TIRVANEDRAWINGTOOLS_EXPORT void AddSelfIntersectionPoints(QPolygon& outline);

// Cuts the closed outline at its crossings (inserted into the caller's outline first) into simple
// sections; those labelled like `orientation` come first, larger bounding rectangles before smaller.
TIRVANEDRAWINGTOOLS_EXPORT OutlineSections PolygonSection(QPolygon& outline, bool orientation);

// The crossings of edges of different closed outlines (edge i of an outline runs from its point i to the
// point before), each computed along the edge of the earlier outline; unordered, with repeats.
TIRVANEDRAWINGTOOLS_EXPORT std::vector<QPoint> CrossingsBetweenOutlines(
    const std::vector<QPolygon>& outlines);

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor

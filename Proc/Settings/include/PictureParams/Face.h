#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Point.h>

#include <cstdint>
#include <iosfwd>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {

// The landmarks of one detected face grouped by feature (the usual 68-point layout plus one point per
// eye), the detector's face rectangle and a box derived from the points.
class PICTUREPARAMS_EXPORT Face
{
public:
    using Point = Geometry::Point<int>;
    using Points = std::vector<Point>;
    // Two corners: first and second (top-left and bottom-right in image pixels).
    using Rectangle = std::pair<Point, Point>;

    // Counts above this are refused by the text reader.
    static constexpr std::uint64_t MAX_LIST_SIZE = 100000;

    struct PICTUREPARAMS_EXPORT FaceItemBase
    {
        FaceItemBase() = default;
        explicit FaceItemBase(const Points& list) : points(list) {}

        Points points;
    };

    struct PICTUREPARAMS_EXPORT Outline : FaceItemBase
    {
        using FaceItemBase::FaceItemBase;
    };

    struct PICTUREPARAMS_EXPORT Eyebrows
    {
        Eyebrows() = default;
        Eyebrows(const Points& firstList, const Points& secondList) : first(firstList), second(secondList) {}

        Points first;
        Points second;
    };

    struct PICTUREPARAMS_EXPORT Nose
    {
        Nose() = default;
        Nose(const Points& firstList, const Points& secondList) : first(firstList), second(secondList) {}

        Points first;
        Points second;
    };

    // The eye contour and the eye point, (-1, -1) when not set.
    struct PICTUREPARAMS_EXPORT Eye : FaceItemBase
    {
        Eye() = default;
        Eye(const Points& contour, const Point& eyePoint) : FaceItemBase(contour), point(eyePoint) {}

        Point point{-1, -1};
    };

    struct PICTUREPARAMS_EXPORT Eyes
    {
        Eyes() = default;
        Eyes(const Eye& firstEye, const Eye& secondEye) : first(firstEye), second(secondEye) {}

        Eye first;
        Eye second;
    };

    // Outer (first) and inner (second) contour.
    struct PICTUREPARAMS_EXPORT Mouth
    {
        Mouth() = default;
        Mouth(const Points& outer, const Points& inner) : first(outer), second(inner) {}

        Points first;
        Points second;
    };

    Face() = default;
    Face(const Outline& faceOutline, const Eyebrows& faceEyebrows, const Nose& faceNose, const Eyes& faceEyes,
         const Mouth& faceMouth, const Rectangle& faceRectangle);

    // Every point list and both eye points; the rectangle and the bounds take no part.
    bool operator==(const Face& other) const;
    bool operator!=(const Face& other) const { return !(*this == other); }

    // All contour points in record order, then both eye points when both are set (coordinates >= 0).
    Points GetAllPoints() const;

    // The outline's box widened by a twentieth of its width on both sides and of its height at the
    // bottom, with the face rectangle's top; computed when its two corners are equal, cached otherwise.
    // An empty outline leaves the bounds as they are.
    const Rectangle& GetFullFramePoints() const;

    Outline outline;
    Eyebrows eyebrows;
    Nose nose;
    Eyes eyes;
    Mouth mouth;
    Rectangle rectangle;

private:
    mutable Rectangle bounds;
};

// The line-oriented text form: the rectangle's corners, an empty line, then every list as its size, one
// "x y" line per point and an empty line, each eye's contour followed by its point.
PICTUREPARAMS_EXPORT std::ostream& operator<<(std::ostream& stream, const Face& face);

// Reads the text form; stops at the first failed extraction, leaving the stream failed and the record
// valid. A list size above Face::MAX_LIST_SIZE fails the stream before anything is allocated.
PICTUREPARAMS_EXPORT std::istream& operator>>(std::istream& stream, Face& face);

}  // namespace Proc
}  // namespace Zelbor

/*
 * Stores, compares and serialises a face as lists of landmark points plus a rectangle, and derives
 * an enlarged bounding box from them. The stream operators are built on small helpers and must
 * handle the sections in the same order, because the text carries no labels. Reading goes through
 * temporaries, so a section is replaced only once it has been read completely.
 */
#include <PictureParams/Face.h>

#include <algorithm>
#include <istream>
#include <ostream>

namespace Zelbor {
namespace Proc {

namespace {

void WritePoint(std::ostream& stream, const Face::Point& point)
{
    stream << point.x << ' ' << point.y << std::endl;
}

void WriteList(std::ostream& stream, const Face::Points& points)
{
    stream << static_cast<std::uint64_t>(points.size()) << std::endl;
    for (const Face::Point& point : points)
        WritePoint(stream, point);
    // The blank line is only for readability; formatted extraction skips whitespace.
    stream << std::endl;
}

// On failure the target point keeps its old value.
bool ReadPoint(std::istream& stream, Face::Point& point)
{
    Face::Point read;
    if (!(stream >> read.x >> read.y))
        return false;
    point = read;
    return true;
}

// The list grows with the points actually read, so a size larger than the data allocates no more than
// the data holds.
bool ReadList(std::istream& stream, Face::Points& points)
{
    std::uint64_t count = 0;
    if (!(stream >> count))
        return false;
    // Checked before any point is read; a count equal to the limit is still accepted.
    if (count > Face::MAX_LIST_SIZE) {
        // The number itself parsed correctly, so the stream must be failed by hand, or the caller
        // of operator>> could not notice the rejection.
        stream.setstate(std::ios_base::failbit);
        return false;
    }
    Face::Points read;
    for (std::uint64_t i = 0; i < count; ++i) {
        Face::Point point;
        if (!ReadPoint(stream, point))
            return false;
        read.push_back(point);
    }
    points = std::move(read);
    return true;
}

// Neither output changes unless both lists were read.
bool ReadPair(std::istream& stream, Face::Points& first, Face::Points& second)
{
    Face::Points readFirst;
    Face::Points readSecond;
    if (!ReadList(stream, readFirst) || !ReadList(stream, readSecond))
        return false;
    first = std::move(readFirst);
    second = std::move(readSecond);
    return true;
}

// Can leave the eye half filled when the point fails, so callers pass a temporary.
bool ReadEye(std::istream& stream, Face::Eye& eye)
{
    return ReadList(stream, eye.points) && ReadPoint(stream, eye.point);
}

}  // namespace

Face::Face(const Outline& faceOutline, const Eyebrows& faceEyebrows, const Nose& faceNose,
           const Eyes& faceEyes, const Mouth& faceMouth, const Rectangle& faceRectangle)
    : outline(faceOutline),
      eyebrows(faceEyebrows),
      nose(faceNose),
      eyes(faceEyes),
      mouth(faceMouth),
      rectangle(faceRectangle)
{
}

// Compares the landmarks only: two faces that differ just in rectangle are equal, and the cached
// bounds play no part.
bool Face::operator==(const Face& other) const
{
    return outline.points == other.outline.points && eyebrows.first == other.eyebrows.first &&
           eyebrows.second == other.eyebrows.second && nose.first == other.nose.first &&
           nose.second == other.nose.second && eyes.first.points == other.eyes.first.points &&
           eyes.first.point == other.eyes.first.point && eyes.second.points == other.eyes.second.points &&
           eyes.second.point == other.eyes.second.point && mouth.first == other.mouth.first &&
           mouth.second == other.mouth.second;
}

Face::Points Face::GetAllPoints() const
{
    // A negative coordinate marks an eye point as not set.
    const auto isSet = [](const Point& p) { return p.x >= 0 && p.y >= 0; };
    const bool withEyePoints = isSet(eyes.first.point) && isSet(eyes.second.point);

    Points all;
    // Only a capacity hint; lists of other sizes work too.
    all.reserve(withEyePoints ? 70 : 68);
    for (const Points* list : {&outline.points, &eyebrows.first, &eyebrows.second, &nose.first, &nose.second,
                               &eyes.first.points, &eyes.second.points, &mouth.first, &mouth.second})
        all.insert(all.end(), list->begin(), list->end());
    // Both eye points are added or neither, and always last, so they never shift the indices of
    // the list points.
    if (withEyePoints) {
        all.push_back(eyes.first.point);
        all.push_back(eyes.second.point);
    }
    return all;
}

// Computes the box on first use and caches it in bounds, even though the method is const;
// concurrent first calls on one object therefore need outside locking.
const Face::Rectangle& Face::GetFullFramePoints() const
{
    // Differing corners mean the box is already computed. The empty check also protects the
    // dereferences below, since minmax_element would return end iterators.
    if (bounds.first != bounds.second || outline.points.empty())
        return bounds;

    const auto [minX, maxX] = std::minmax_element(outline.points.begin(), outline.points.end(),
                                                  [](const Point& a, const Point& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(outline.points.begin(), outline.points.end(),
                                                  [](const Point& a, const Point& b) { return a.y < b.y; });
    // Widens each side by 5% of the outline width, truncated: x from 100 to 310 gives 10, so the
    // box spans 90 to 320.
    const int e = static_cast<int>((maxX->x - minX->x) * 0.1 * 0.5);
    const int bottom = maxY->y + static_cast<int>((maxY->y - minY->y) * 0.1 * 0.5);
    // The top comes from the rectangle, not the outline; only the bottom is extended by 5% of the
    // outline height.
    bounds.first = Point(minX->x - e, rectangle.first.y);
    bounds.second = Point(maxX->x + e, bottom);
    return bounds;
}

std::ostream& operator<<(std::ostream& stream, const Face& face)
{
    WritePoint(stream, face.rectangle.first);
    WritePoint(stream, face.rectangle.second);
    stream << std::endl;
    WriteList(stream, face.outline.points);
    WriteList(stream, face.eyebrows.first);
    WriteList(stream, face.eyebrows.second);
    WriteList(stream, face.nose.first);
    WriteList(stream, face.nose.second);
    WriteList(stream, face.eyes.first.points);
    WritePoint(stream, face.eyes.first.point);
    WriteList(stream, face.eyes.second.points);
    WritePoint(stream, face.eyes.second.point);
    WriteList(stream, face.mouth.first);
    WriteList(stream, face.mouth.second);
    return stream;
}

// Commits section by section: after a failure the earlier sections hold new data and the later
// ones their old data, so callers must test the stream before using the face.
std::istream& operator>>(std::istream& stream, Face& face)
{
    Face::Rectangle rectangle;
    if (!ReadPoint(stream, rectangle.first) || !ReadPoint(stream, rectangle.second))
        return stream;
    face.rectangle = rectangle;

    Face::Outline outline;
    if (!ReadList(stream, outline.points))
        return stream;
    face.outline = std::move(outline);

    Face::Eyebrows eyebrows;
    if (!ReadPair(stream, eyebrows.first, eyebrows.second))
        return stream;
    face.eyebrows = std::move(eyebrows);

    Face::Nose nose;
    if (!ReadPair(stream, nose.first, nose.second))
        return stream;
    face.nose = std::move(nose);

    Face::Eyes eyes;
    // Each eye is its list followed by its single point, as written above.
    if (!ReadEye(stream, eyes.first) || !ReadEye(stream, eyes.second))
        return stream;
    face.eyes = std::move(eyes);

    Face::Mouth mouth;
    if (!ReadPair(stream, mouth.first, mouth.second))
        return stream;
    face.mouth = std::move(mouth);
    return stream;
}

}  // namespace Proc
}  // namespace Zelbor

/*
 * Compares, writes and reads the lassos of a lasso shape, along with the numbers of the current
 * lasso and point. The stored form is nested: a collection of lassos, each with a flag and its own
 * collection of points. Deserialize walks the same levels as Serialize, so their keys and nesting
 * must stay the same.
 */
#include <EditCore/Shapes/LassoInfoDetails.h>

namespace Zelbor {
namespace DovizIded {
namespace LassoInfoDetails {

namespace {

const std::string KEY_LASSOS = "Lassos";
const std::string KEY_POINTS = "Points";
const std::string KEY_MINUS = "Minus";
const std::string KEY_X = "X";
const std::string KEY_Y = "Y";
const std::string KEY_HAS_BUTTON = "HasButton";
const std::string KEY_CURRENT_LASSO = "CurrentLasso";
const std::string KEY_CURRENT_POINT = "CurrentPoint";

}  // namespace

bool RenderingType::operator==(const RenderingType& other) const
{
    // The current lasso and point take part, so equal outlines with a different current point
    // compare as unequal.
    return lassos == other.lassos && currentLasso == other.currentLasso && currentPoint == other.currentPoint;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    const SP<RudidUtil::ISerializerCollection> lassoNodes = serializer->CreateCollection(KEY_LASSOS);
    for (const Lasso& lasso : lassos) {
        const SP<RudidUtil::ISerializer> lassoNode = lassoNodes->AddElement();
        lassoNode->WriteBool(KEY_MINUS, lasso.minus);
        // The collection is created even for a lasso without points, which is then read back as an
        // empty one.
        const SP<RudidUtil::ISerializerCollection> pointNodes = lassoNode->CreateCollection(KEY_POINTS);
        for (const Point& point : lasso.points) {
            const SP<RudidUtil::ISerializer> pointNode = pointNodes->AddElement();
            pointNode->WriteInt(KEY_X, point.x);
            pointNode->WriteInt(KEY_Y, point.y);
            pointNode->WriteBool(KEY_HAS_BUTTON, point.hasButton);
        }
    }
    serializer->WriteInt(KEY_CURRENT_LASSO, currentLasso);
    serializer->WriteInt(KEY_CURRENT_POINT, currentPoint);
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Without this collection the present lassos stay; an empty collection replaces them with
    // none.
    if (const SP<const RudidUtil::ISerializerCollection> lassoNodes = serializer->GetCollection(KEY_LASSOS)) {
        std::vector<Lasso> read;
        for (std::size_t i = 0; i < lassoNodes->Count(); ++i) {
            const SP<const RudidUtil::ISerializer> lassoNode = lassoNodes->At(i);
            Lasso lasso;
            // The lasso is new, so the fallback is a fixed value here, not the previous state.
            lasso.minus = lassoNode->ReadBool(KEY_MINUS, false);
            if (const SP<const RudidUtil::ISerializerCollection> pointNodes =
                    lassoNode->GetCollection(KEY_POINTS)) {
                for (std::size_t j = 0; j < pointNodes->Count(); ++j) {
                    const SP<const RudidUtil::ISerializer> pointNode = pointNodes->At(j);
                    // Missing fields give a point at (0, 0) without a button.
                    lasso.points.emplace_back(pointNode->ReadInt(KEY_X, 0), pointNode->ReadInt(KEY_Y, 0),
                                              pointNode->ReadBool(KEY_HAS_BUTTON, false));
                }
            }
            read.push_back(std::move(lasso));
        }
        // The old lassos are replaced after the whole list has been read, so an exception on the
        // way leaves them as they were.
        lassos = std::move(read);
    }
    currentLasso = serializer->ReadInt(KEY_CURRENT_LASSO, currentLasso);
    currentPoint = serializer->ReadInt(KEY_CURRENT_POINT, currentPoint);
}

}  // namespace LassoInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor

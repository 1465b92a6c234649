/*
 * Identifies, copies and compares the face detection settings and gives bounds-checked access to
 * the detected faces.
 */
#include <PictureParams/SettingsEffectFaceDetection.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <stdexcept>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFaceDetection::CLASS_ID = "EFFECT_FACE_DETECTION";

const std::string& SettingsEffectFaceDetection::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFaceDetection::Clone() const
{
    return new SettingsEffectFaceDetection(*this);
}

bool SettingsEffectFaceDetection::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFaceDetection&>(other);
}

Face& SettingsEffectFaceDetection::GetFace(std::size_t index)
{
    // The cast to const picks the other overload, which does the range check; without it this
    // method would call itself forever. Removing const afterwards is valid because this object is
    // not const here.
    return const_cast<Face&>(static_cast<const SettingsEffectFaceDetection&>(*this).GetFace(index));
}

const Face& SettingsEffectFaceDetection::GetFace(std::size_t index) const
{
    // With two faces, index 2 throws "Face index 2 out of 2"; with none, index 0 throws.
    if (index >= Faces.size())
        BOOST_THROW_EXCEPTION(AddStack(std::out_of_range("Face index " + std::to_string(index) + " out of " +
                                                         std::to_string(Faces.size()))));
    return Faces[index];
}

}  // namespace Proc
}  // namespace Zelbor

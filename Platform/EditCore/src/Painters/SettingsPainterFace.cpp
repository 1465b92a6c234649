/*
 * Saves, loads and compares a painter that holds a package and item name, an apply flag, an
 * effect, a list of faces and the active face number. Unlike the painters built purely from
 * inherited parts, it handles these fields itself after the common painter part. A new field
 * belongs in Serialize, Deserialize and IsEqualTo alike.
 */
#include <EditCore/Painters/SettingsPainterFace.h>

#include "Painters/PainterParts.h"
#include "Reflection/FieldCodec.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_APPLY = "apply";
const std::string KEY_EFFECT = "effect";
const std::string KEY_FACES = "faces";
const std::string KEY_ACTIVE_FACE = "activeFace";

using FacesCodec = Reflection::FieldCodec<std::vector<Proc::Face>>;

}  // namespace

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterFace, "SettingsPainterFace")

SettingsPainterFace::SettingsPainterFace() = default;

SettingsPainterFace::~SettingsPainterFace() = default;

void SettingsPainterFace::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    // These two keys come from PainterParts instead of this file, so changing them there changes
    // the stored form of this painter too.
    serializer->WriteString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    serializer->WriteString(PainterParts::KEY_ITEM_NAME, m_itemName);
    serializer->WriteBool(KEY_APPLY, m_apply);
    PainterParts::WriteEffect(serializer, KEY_EFFECT, m_effect);
    // The face list goes through the reflection codec because the serializer calls used for the
    // other fields take single values.
    FacesCodec::Write(serializer, KEY_FACES, m_faces);
    serializer->WriteInt(KEY_ACTIVE_FACE, m_activeFace);
}

void SettingsPainterFace::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    // Passing the current member as the default lets a missing key leave the field as it was.
    m_packageName = serializer->ReadString(PainterParts::KEY_PACKAGE_NAME, m_packageName);
    m_itemName = serializer->ReadString(PainterParts::KEY_ITEM_NAME, m_itemName);
    m_apply = serializer->ReadBool(KEY_APPLY, m_apply);
    PainterParts::ReadEffect(serializer, KEY_EFFECT, m_effect);
    FacesCodec::Read(serializer, KEY_FACES, m_faces);
    m_activeFace = serializer->ReadInt(KEY_ACTIVE_FACE, m_activeFace);
}

bool SettingsPainterFace::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The comparison covers the same fields that Serialize writes and stops at the first
    // difference.
    return EqualsPainter(painter) && m_packageName == painter.m_packageName &&
           m_itemName == painter.m_itemName && m_apply == painter.m_apply &&
           PainterParts::SameEffect(m_effect, painter.m_effect) && m_faces == painter.m_faces &&
           m_activeFace == painter.m_activeFace;
}

}  // namespace DovizIded
}  // namespace Zelbor

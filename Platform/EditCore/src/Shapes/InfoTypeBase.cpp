/*
 * Keeps a name and a saved flag, with writing, reading and a reset to an empty name that counts as
 * saved.
 */
#include <EditCore/Shapes/InfoTypeBase.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_PRESET_ID = "PresetID";
const std::string KEY_SAVED = "Saved";

}  // namespace

InfoTypeBase::~InfoTypeBase() = default;

void InfoTypeBase::Reset()
{
    name.clear();
    saved = true;
}

void InfoTypeBase::SerializeInfoType(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteString(KEY_PRESET_ID, name);
    serializer->WriteBool(KEY_SAVED, saved);
}

void InfoTypeBase::DeserializeInfoType(const SP<const RudidUtil::ISerializer>& serializer)
{
    // The name is stored under "PresetID"; the present name serves as the fallback.
    name = serializer->ReadString(KEY_PRESET_ID, name);
    saved = serializer->ReadBool(KEY_SAVED, saved);
}

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the picture loader: the picture Name (preset key TEXTURE for textures) under the
// resource folder chosen by Prefix, or Name.png in Folder when that file exists. The field Prefix hides the
// enumeration's name inside the class: name the type as `enum SettingsEffectVideoGenerator::Prefix` or
// SettingsEffectVideoGenerator::PrefixType. Equality: Name, then Prefix, then Folder, all exact.
class PICTUREPARAMS_EXPORT SettingsEffectVideoGenerator : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Prefix : std::int32_t
    {
        PREFIX_NONE = 0,     // the picture loader's own default; no pictures under it
        PREFIX_TEXTURE = 1,  // the texture pictures
        PREFIX_BOKEH = 2,    // the bokeh shape pictures
    };
    using PrefixType = enum Prefix;

    SettingsEffectVideoGenerator() = default;
    explicit SettingsEffectVideoGenerator(PrefixType prefix, const std::string& name = std::string(),
                                          const std::string& folder = std::string())
        : Prefix(prefix), Name(name), Folder(folder)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectVideoGenerator& other) const
    {
        return Name == other.Name && Prefix == other.Prefix && Folder == other.Folder;
    }
    bool operator!=(const SettingsEffectVideoGenerator& other) const { return !(*this == other); }

    PrefixType Prefix = PREFIX_NONE;
    std::string Name;
    std::string Folder;
};

}  // namespace Proc
}  // namespace Zelbor

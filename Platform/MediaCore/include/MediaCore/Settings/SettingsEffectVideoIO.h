#pragma once

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the video input and output effect. Path is the file (UTF-8), empty for data held in
// memory; Text1 names the container format (empty: found from the data); Text2 holds options of the
// implementation; Flag is the number of pictures to read (1: the first).
class MEDIACORE_EXPORT SettingsEffectVideoIO : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Operation : int
    {
        OPERATION_NONE = 0,
        OPERATION_READ = 1,
        OPERATION_WRITE = 2,
    };

    SettingsEffectVideoIO() = default;
    SettingsEffectVideoIO(Operation operation, const std::string& path) : Op(operation), Path(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Op, Path and Text1; Text2 and Flag are not compared.
    bool operator==(const SettingsEffectVideoIO& other) const
    {
        return Op == other.Op && Path == other.Path && Text1 == other.Text1;
    }
    bool operator!=(const SettingsEffectVideoIO& other) const { return !(*this == other); }

    Operation Op = OPERATION_NONE;
    std::string Path;
    std::string Text1;
    std::string Text2;
    int Flag = 1;
};

}  // namespace Proc
}  // namespace Zelbor

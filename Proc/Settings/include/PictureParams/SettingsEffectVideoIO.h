#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the video input and output effect. Path is the file (UTF-8), empty for data held in memory;
// Text1 names the container format (empty: found from the data); Text2 holds options of the implementation;
// Flag is the number of pictures to read (1: the first). The field Operation hides the enumeration's name
// inside the class: name the type as `enum SettingsEffectVideoIO::Operation` or
// SettingsEffectVideoIO::OperationType. Equality: Operation, Path, Text1 exact; Text2 and Flag are not
// compared.
class PICTUREPARAMS_EXPORT SettingsEffectVideoIO : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Operation : int
    {
        OPERATION_NONE = 0,
        OPERATION_READ = 1,
        OPERATION_WRITE = 2,
    };
    using OperationType = enum Operation;

    SettingsEffectVideoIO(OperationType operation, const std::string& path) : Operation(operation), Path(path)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectVideoIO& other) const
    {
        return Operation == other.Operation && Path == other.Path && Text1 == other.Text1;
    }
    bool operator!=(const SettingsEffectVideoIO& other) const { return !(*this == other); }

    OperationType Operation;
    std::string Path;
    std::string Text1;
    std::string Text2;
    int Flag = 1;
};

}  // namespace Proc
}  // namespace Zelbor

#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the morphology effect of the processing runtime. The fields Operation and Kernel hide the
// enumerations' names inside the class: name the types as `enum SettingsEffectMorphology::Operation` or
// SettingsEffectMorphology::OperationType (likewise Kernel). Equality: all four exact.
class PICTUREPARAMS_EXPORT SettingsEffectMorphology : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Operation : int
    {
        OPERATION_NONE = 0,
        OPERATION_ERODE = 1,   // shrinks the bright parts (the background removal: a negative shift)
        OPERATION_DILATE = 2,  // grows the bright parts (the background removal: a positive shift)
        OPERATION_OPEN = 3,
        OPERATION_CLOSE = 4,
    };
    using OperationType = enum Operation;

    enum Kernel : int
    {
        KERNEL_RECT = 0,
        KERNEL_CROSS = 1,
        KERNEL_ELLIPSE = 2,
    };
    using KernelType = enum Kernel;

    SettingsEffectMorphology(OperationType operation, int size, KernelType kernel, int iterations)
        : Operation(operation), Size(size), Kernel(kernel), Iterations(iterations)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectMorphology& other) const
    {
        return Operation == other.Operation && Size == other.Size && Kernel == other.Kernel &&
               Iterations == other.Iterations;
    }
    bool operator!=(const SettingsEffectMorphology& other) const { return !(*this == other); }

    OperationType Operation;
    int Size;
    KernelType Kernel;
    int Iterations;
};

}  // namespace Proc
}  // namespace Zelbor

#pragma once

#include <EditCore/Blender/IBlender.h>
#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {
namespace Blender {

// Read access to the blender set-up of an object (a painter whose selection is blended).
class EDITCORE_EXPORT IBlenderSettingsProvider
{
public:
    virtual ~IBlenderSettingsProvider();

    // The default answers one process-wide set-up: mask type 1, colour (31, 132, 204, 120), flag false.
    virtual const IBlender::Initializer& GetBlenderInitializer() const;
};

}  // namespace Blender
}  // namespace DovizIded
}  // namespace Zelbor

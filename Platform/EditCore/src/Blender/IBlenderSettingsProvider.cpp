/*
 * Supplies one fixed blender initializer, shared by all providers that use this implementation.
 */
#include <EditCore/Blender/IBlenderSettingsProvider.h>

namespace Zelbor {
namespace DovizIded {
namespace Blender {

IBlenderSettingsProvider::~IBlenderSettingsProvider() = default;

const IBlender::Initializer& IBlenderSettingsProvider::GetBlenderInitializer() const
{
    // Built on the first call and kept until exit, so the returned reference outlives the
    // provider.
    static const IBlender::Initializer initializer(1, Proc::Color(31, 132, 204, 120), false);
    return initializer;
}

}  // namespace Blender
}  // namespace DovizIded
}  // namespace Zelbor

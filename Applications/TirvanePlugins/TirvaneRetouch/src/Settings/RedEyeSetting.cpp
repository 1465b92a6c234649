/*
 * Forwards its initializer and effects to AutomaticallySetting with the last argument fixed to
 * true, and adds no further behaviour.
 */
#include <TirvaneRetouch/Settings/RedEyeSetting.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

RedEyeSetting::RedEyeSetting(Initializer&& initializer,
                             const std::vector<DovizIded::IEffectSettings::Ptr>& effects)
    : AutomaticallySetting(std::move(initializer), effects, true)
{
}

RedEyeSetting::~RedEyeSetting() = default;

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneRetouch/Settings/AutomaticallySetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The red-eye item: brushed by hand, or applied automatically over the eyes of every detected face.
class TIRVANERETOUCH_EXPORT RedEyeSetting : public AutomaticallySetting
{
    Q_OBJECT

public:
    RedEyeSetting(Initializer&& initializer, const std::vector<DovizIded::IEffectSettings::Ptr>& effects);
    ~RedEyeSetting() override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor

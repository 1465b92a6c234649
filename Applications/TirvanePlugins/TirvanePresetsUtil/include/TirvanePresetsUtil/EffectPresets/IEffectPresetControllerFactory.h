#pragma once

#include <TirvanePresetsUtil/EffectPresets/IEffectPresetController.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// Makes and copies a tool's preset controllers.
class TIRVANEPRESETSUTIL_EXPORT IEffectPresetControllerFactory
{
public:
    virtual ~IEffectPresetControllerFactory();

    // A controller of the kind a preset's "controller" names.
    virtual SP<IEffectPresetController> Create(const std::string& kind) const = 0;
    // A copy made with the controller's copy constructor.
    virtual SP<IEffectPresetController> Clone(const SP<IEffectPresetController>& controller) const = 0;
};

// The factory of one controller class, whatever the kind.
template <class Controller>
class EffectPresetControllerFactory : public IEffectPresetControllerFactory
{
public:
    SP<IEffectPresetController> Create(const std::string&) const override
    {
        return SP<IEffectPresetController>(new Controller());
    }
    SP<IEffectPresetController> Clone(const SP<IEffectPresetController>& controller) const override
    {
        return SP<IEffectPresetController>(new Controller(dynamic_cast<const Controller&>(*controller)));
    }
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

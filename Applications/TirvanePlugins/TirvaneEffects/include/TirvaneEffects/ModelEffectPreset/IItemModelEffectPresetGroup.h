#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <string>

class QAbstractListModel;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// One group of the gallery: its name, whether the user edits it, and its filters as a list model.
class TIRVANEEFFECTS_EXPORT IItemModelEffectPresetGroup
{
public:
    virtual ~IItemModelEffectPresetGroup();

    virtual std::string GetName() const = 0;
    virtual bool IsEditable() const = 0;
    virtual QAbstractListModel* GetModelEffects() const = 0;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Keeps the name, the editable flag and the list model given at construction and answers the group
 * interface with them; it declares no setters.
 */
#pragma once

#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPresetGroup.h>
#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <QAbstractListModel>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// A group that owns its filters' list model.
class TIRVANEEFFECTS_EXPORT ItemModelEffectPresetGroup : public IItemModelEffectPresetGroup
{
public:
    ItemModelEffectPresetGroup(std::string name, bool editable, std::unique_ptr<QAbstractListModel> model);
    ~ItemModelEffectPresetGroup() override;

    std::string GetName() const override;
    bool IsEditable() const override;
    QAbstractListModel* GetModelEffects() const override;

private:
    std::string m_name;
    bool m_editable;
    // Destroyed with the group, so a raw pointer to the model must not be used after that.
    std::unique_ptr<QAbstractListModel> m_model;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

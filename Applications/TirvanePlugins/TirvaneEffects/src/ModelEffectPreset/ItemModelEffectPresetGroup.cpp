/*
 * Ties a group's name and its editable flag to the list model of its filters. The group owns that
 * model through a unique_ptr.
 */
#include <TirvaneEffects/ModelEffectPreset/ItemModelEffectPresetGroup.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

ItemModelEffectPresetGroup::ItemModelEffectPresetGroup(std::string name, bool editable,
                                                       std::unique_ptr<QAbstractListModel> model)
    : m_name(std::move(name)), m_editable(editable), m_model(std::move(model))
{
}

ItemModelEffectPresetGroup::~ItemModelEffectPresetGroup() = default;

std::string ItemModelEffectPresetGroup::GetName() const
{
    return m_name;
}

bool ItemModelEffectPresetGroup::IsEditable() const
{
    return m_editable;
}

// The pointer is lent and is valid as long as the group lives; the caller must not delete it.
QAbstractListModel* ItemModelEffectPresetGroup::GetModelEffects() const
{
    return m_model.get();
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

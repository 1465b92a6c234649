/*
 * Keeps the filter presets and lists their groups as a Qt model. Parsing fills one list that owns
 * the presets, and the group models hold plain pointers into it, so one preset can sit in several
 * groups and share its state. Callers drive the model through setData, whose roles act as
 * commands, and read the current group through data, with roles that need no index. Parse the
 * groups first, then the saved favourites, which are matched against parsed presets, then add the
 * special groups, which take their contents from the presets as they stand at that moment.
 */
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPresetGroup.h>

#include <TirvaneEffects/EffectsConstants.h>
#include <TirvaneEffects/ModelEffectPreset/ItemModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ItemModelEffectPresetGroup.h>
#include <TirvaneEffects/ModelEffectPreset/ItemModelTexturesEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>

#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/EmptySettings.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <QPainter>
#include <QPen>

#include <glog/logging.h>

#include <algorithm>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

// The constant exists so that the registration runs during static initialisation and Qt knows the
// type by this name.
const int REGISTERED_PRESET_PARAM = qRegisterMetaType<ModelEffectPresetGroup::PresetParam>(
    "Zelbor::Tirvane::TirvaneEffects::ModelEffectPresetGroup::PresetParam");

const QColor ICON_OUTLINE(0, 192, 116, 255);

}  // namespace

ModelEffectPresetGroup::ModelEffectPresetGroup(QObject* parent)
    : QAbstractListModel(parent), m_effectCheck(&ModelEffectPresetGroup::IsEffectRunnable)
{
}

ModelEffectPresetGroup::~ModelEffectPresetGroup()
{
    m_presets.clear();
    m_groups.clear();
}

// ParseGroup consults the check while it reads, so a new check neither hides nor brings back
// presets of groups already parsed.
void ModelEffectPresetGroup::SetEffectCheck(EffectCheck check)
{
    m_effectCheck = std::move(check);
}

// The default check: an effect runs if its settings class is known and the effect factory names at
// least one implementation for it.
bool ModelEffectPresetGroup::IsEffectRunnable(const std::string& classId)
{
    if (!DovizIded::EffectSettingsFactory::IsKnown(classId))
        return false;
    // The empty effect passes before the factory is asked, so it needs neither an implementation
    // nor an initialised core.
    if (classId == Proc::SettingsEffectEmpty::CLASS_ID)
        return true;
    Core::CoreManager& manager = Core::CoreManager::Instance();
    if (!manager.IsInitialized())
        return false;
    const SP<Proc::IEffectFactory> factory = manager.GetEffectFactory();
    return factory && !factory->GetImplementationNames(classId).empty();
}

// A preset runs only if it has no unknown effects and each of its effects passes the check. The
// loop does not stop at the first failure, so the log names every missing effect.
bool ModelEffectPresetGroup::IsRunnable(const IItemModelEffectPreset& preset,
                                        const std::vector<std::string>& unknown)
{
    std::vector<std::string> missing = unknown;
    for (const DovizIded::IEffectSettings::ConstPtr& effect : preset.GetEffectInfo()) {
        const std::string& id = effect->GetEffectSettingsRef().GetClassId();
        if (!m_effectCheck(id))
            missing.push_back(id);
    }
    for (const std::string& id : missing) {
        // insert().second is true only for an id not seen before: ten presets that share one
        // missing effect give one warning, yet all ten are rejected.
        if (m_reportedEffects.insert(id).second)
            LOG(WARNING) << "The effect " << id << " cannot run here; the filters that use it are hidden";
    }
    return missing.empty();
}

int ModelEffectPresetGroup::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_groups.size());
}

// setData stores the row unchecked, so the range is tested here; an out-of-range row means there
// is no current group, and callers must handle null.
const IItemModelEffectPresetGroup* ModelEffectPresetGroup::CurrentGroup() const
{
    if (m_currentGroup < 0 || m_currentGroup >= rowCount())
        return nullptr;
    return m_groups[static_cast<std::size_t>(m_currentGroup)].get();
}

QAbstractListModel* ModelEffectPresetGroup::CurrentModel() const
{
    const IItemModelEffectPresetGroup* group = CurrentGroup();
    return group ? group->GetModelEffects() : nullptr;
}

QVariant ModelEffectPresetGroup::data(const QModelIndex& index, int role) const
{
    // The current-group roles are answered before the index is checked, so they work with an
    // invalid index. The other roles need a valid row.
    switch (role) {
        case CurrentGroupNameRole:
            if (const IItemModelEffectPresetGroup* group = CurrentGroup())
                return tr(group->GetName().c_str());
            return QVariant();
        case CurrentGroupIconRole:
            if (const IItemModelEffectPresetGroup* group = CurrentGroup())
                return ToIcon(QPixmap(MINI_ICON_PATH + QString::fromStdString(group->GetName()) + ICON_NAME));
            return QVariant();
        case CurrentGroupModelRole:
            return QVariant::fromValue(static_cast<QObject*>(CurrentModel()));
        default:
            break;
    }
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const IItemModelEffectPresetGroup& group = *m_groups[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return tr(group.GetName().c_str());
        case Qt::DecorationRole:
            return ToIcon(QPixmap(FULL_ICON_PATH + QString::fromStdString(group.GetName()) + ICON_NAME));
        case GroupModelRole:
            return QVariant::fromValue(static_cast<QObject*>(group.GetModelEffects()));
        // The untranslated name, unlike the display text; icon paths and the search for the
        // favourites group use this form too.
        case GroupNameRole:
            return QString::fromStdString(group.GetName());
        default:
            return QVariant();
    }
}

// The index is ignored: the role selects a command and the value carries its argument. The result
// tells whether the command was handled or, for the confirm, reset and random roles, whether it
// found a preset to act on.
bool ModelEffectPresetGroup::setData(const QModelIndex&, const QVariant& value, int role)
{
    switch (role) {
        case AddSpecialGroupsRole:
            AddSpecialGroups();
            return true;
        case ResetPresetValuesRole:
            ResetSettingsValues();
            return true;
        case ActivatePresetRole: {
            const PresetParam param = value.value<PresetParam>();
            ActivatePreset(param.first, param.second);
            return true;
        }
        case ConfirmAppliedRole:
            return ActOnApplied(ModelEffectPreset::ConfirmRole);
        case ResetAppliedRole:
            return ActOnApplied(ModelEffectPreset::ResetRole);
        case CurrentGroupRole:
            m_currentGroup = value.toInt();
            return true;
        case FavouriteChangedRole: {
            const auto change = value.value<FavouriteChange>();
            SetFavourite(change.first, change.second);
            return true;
        }
        case RandomPresetRole:
            return ActivateRandomPreset(value.toString().toStdString());
        default:
            return false;
    }
}

Qt::ItemFlags ModelEffectPresetGroup::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index);
}

// Appends one group with its presets. Null items still give a group, with an empty model.
void ModelEffectPresetGroup::ParseGroup(const std::string& name,
                                        const SP<const RudidUtil::ISerializerCollection>& items,
                                        const SP<const RudidUtil::ISerializer>& group)
{
    const bool editable = group->ReadBool(RudidUtil::Settings::ConfigData::EDITABLE, false);
    const std::string controller =
        group->ReadString(RudidUtil::Settings::ConfigData::CONTROLLER, std::string());
    std::vector<IItemModelEffectPreset*> presets;
    for (std::size_t i = 0; items && i < items->Count(); ++i) {
        const SP<const RudidUtil::ISerializer> item = items->At(i);
        // An item's own intensity wins over the group's; the controller below falls back in the
        // same way.
        const SP<const RudidUtil::ISerializer> intensity =
            item->Has(RudidUtil::Settings::ConfigData::INTENSITY)
                ? item->GetChild(RudidUtil::Settings::ConfigData::INTENSITY)
                : group->GetChild(RudidUtil::Settings::ConfigData::INTENSITY);
        const std::string kind = item->ReadString(RudidUtil::Settings::ConfigData::CONTROLLER, controller);
        std::unique_ptr<ItemModelEffectPreset> preset =
            kind == EffectsKeys::TEXTURES_CONTROLLER
                ? std::make_unique<ItemModelTexturesEffectPreset>(item, intensity)
                : std::make_unique<ItemModelEffectPreset>(item, intensity);

        // An id met before reuses the preset parsed first, and this item's own settings are
        // dropped. If groups A and B both list id "x", they point to one object, so applying it or
        // marking it as a favourite shows in both.
        const auto existing = std::find_if(m_presets.begin(), m_presets.end(), [&preset](const auto& known) {
            return known->GetId() == preset->GetId();
        });
        if (existing != m_presets.end()) {
            presets.push_back(existing->get());
            continue;
        }
        // A preset that cannot run is left out of m_presets too, so the special groups, favourites
        // and random choice never see it.
        if (!IsRunnable(*preset, preset->GetUnknownEffectIds()))
            continue;
        // The pointer is taken before the move empties the unique_ptr. Growth of m_presets moves
        // only the owners, so pointers held by group models stay valid.
        presets.push_back(preset.get());
        m_presets.push_back(std::move(preset));
    }
    auto model = std::make_unique<ModelEffectPreset>(std::move(presets), this);
    // The new row's number is the count before the append: with 3 groups, row 3 is announced. The
    // push must stay between the begin and end calls for attached views to keep in step.
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    m_groups.push_back(std::make_unique<ItemModelEffectPresetGroup>(name, editable, std::move(model)));
    endInsertRows();
}

void ModelEffectPresetGroup::ParseAdditionalInfo(const SP<const RudidUtil::ISerializerCollection>&) {}

// Restores favourite flags by id, so it finds only presets already parsed; saved ids without a
// preset are skipped.
void ModelEffectPresetGroup::ParseAdditionalInfo(const SP<const RudidUtil::ISerializer>& node)
{
    if (!node)
        return;
    const SP<const RudidUtil::ISerializerCollection> favourites =
        node->GetCollection(EffectsKeys::SERIALIZE_FAVOURITES);
    for (std::size_t i = 0; favourites && i < favourites->Count(); ++i) {
        const std::string id =
            favourites->At(i)->ReadString(EffectsKeys::SERIALIZE_EFFECT_PRESETS_ID, std::string());
        for (const auto& preset : m_presets) {
            if (preset->GetId() == id)
                preset->SetFavourite(true);
        }
    }
}

void ModelEffectPresetGroup::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    const SP<RudidUtil::ISerializerCollection> favourites =
        serializer->CreateCollection(EffectsKeys::SERIALIZE_FAVOURITES);
    for (const auto& preset : m_presets) {
        if (preset->IsFavourite())
            favourites->AddElement()->WriteString(EffectsKeys::SERIALIZE_EFFECT_PRESETS_ID, preset->GetId());
    }
}

void ModelEffectPresetGroup::Deserialize(const SP<const RudidUtil::ISerializer>&) {}

std::vector<IItemModelEffectPreset*> ModelEffectPresetGroup::AllPresets() const
{
    std::vector<IItemModelEffectPreset*> presets;
    for (const auto& preset : m_presets)
        presets.push_back(preset.get());
    return presets;
}

// The result is a snapshot: a later change of a flag does not alter a model built from it, which
// is why SetFavourite updates the group itself.
std::vector<IItemModelEffectPreset*> ModelEffectPresetGroup::Favourites() const
{
    std::vector<IItemModelEffectPreset*> presets;
    for (const auto& preset : m_presets) {
        if (preset->IsFavourite())
            presets.push_back(preset.get());
    }
    return presets;
}

// Puts the all, favourite and popular groups, in that order, ahead of the parsed ones: groups at
// rows 0 and 1 move to rows 3 and 4.
void ModelEffectPresetGroup::AddSpecialGroups()
{
    std::vector<IItemModelEffectPreset*> popular;
    for (const auto& preset : m_presets) {
        if (preset->IsPopular())
            popular.push_back(preset.get());
    }
    std::vector<std::unique_ptr<IItemModelEffectPresetGroup>> groups;
    groups.push_back(std::make_unique<ItemModelEffectPresetGroup>(
        SpecialGroups::ALL_PRESETS, false, std::make_unique<ModelEffectPreset>(AllPresets(), this)));
    groups.push_back(std::make_unique<ItemModelEffectPresetGroup>(
        SpecialGroups::FAVOURITE_PRESETS, true, std::make_unique<ModelEffectPreset>(Favourites(), this)));
    groups.push_back(std::make_unique<ItemModelEffectPresetGroup>(
        SpecialGroups::POPULAR_PRESETS, false,
        std::make_unique<ModelEffectPreset>(std::move(popular), this)));
    // Moving the groups out leaves null pointers in m_groups until the new list replaces it, so
    // nothing may read the model before the reset ends.
    beginResetModel();
    for (auto& group : m_groups)
        groups.push_back(std::move(group));
    m_groups = std::move(groups);
    endResetModel();
}

void ModelEffectPresetGroup::ResetSettingsValues()
{
    for (const auto& preset : m_presets)
        preset->ResetSettingsValues();
}

// Returns the row of the first preset whose whole id matches, case included, or -1. An empty model
// is turned away first, as it has no valid index to start the match from.
int ModelEffectPresetGroup::FindRow(QAbstractItemModel& model, const std::string& id)
{
    if (model.rowCount() == 0)
        return -1;
    const QModelIndexList found =
        model.match(model.index(0, 0), ModelEffectPreset::PresetIdRole, QString::fromStdString(id), 1,
                    Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchWrap);
    return found.isEmpty() ? -1 : found.first().row();
}

// Applies the preset with this id and loads the given settings into it. An empty id only takes the
// applied mark off the other presets and refreshes the current group.
void ModelEffectPresetGroup::ActivatePreset(const std::string& id, const DovizIded::EffectsSettings& settings)
{
    for (const auto& preset : m_presets) {
        if (preset->GetId() != id)
            preset->SetApply(false);
    }
    // Besides searching, this loads and applies the preset when it finds it, so the search must
    // stop at the first group that returns true.
    const auto contains = [this, &id, &settings](QAbstractItemModel& model) {
        const int row = FindRow(model, id);
        if (row < 0)
            return false;
        auto* preset =
            model.data(model.index(row, 0), ModelEffectPreset::PresetRole).value<IItemModelEffectPreset*>();
        preset->Load(settings.EffectsConst());
        preset->LoadIntensity(settings);
        preset->SetApply(true);
        return true;
    };
    const auto refreshCurrent = [this] {
        if (QAbstractListModel* current = CurrentModel())
            emit current->dataChanged(current->index(0, 0),
                                      current->index(std::max(current->rowCount() - 1, 0), 0));
    };

    // A preset may be in several groups. The current one is tried first, so that the user is not
    // sent to another group that also lists it.
    if (QAbstractListModel* current = CurrentModel()) {
        if (!id.empty() && contains(*current)) {
            emit activateGroup(index(m_currentGroup, 0));
            refreshCurrent();
            return;
        }
    }
    for (std::size_t row = 0; !id.empty() && row < m_groups.size(); ++row) {
        if (contains(*m_groups[row]->GetModelEffects())) {
            emit activateGroup(index(static_cast<int>(row), 0));
            return;
        }
    }
    // Reached when the id is empty or in no group; the marks cleared above still have to be
    // redrawn.
    refreshCurrent();
}

// Brings the favourites group in line with a changed flag. Without the special groups there is
// nothing to update.
void ModelEffectPresetGroup::SetFavourite(bool favourite, const std::string& id)
{
    const auto group = std::find_if(m_groups.begin(), m_groups.end(), [](const auto& candidate) {
        return candidate->GetName() == SpecialGroups::FAVOURITE_PRESETS;
    });
    if (group == m_groups.end())
        return;
    // The flag must already be set on the preset, because the group is rebuilt from the flags and
    // the id is not used here. The old group model is destroyed, so views must fetch the new one
    // when dataChanged arrives.
    if (favourite) {
        *group = std::make_unique<ItemModelEffectPresetGroup>(
            SpecialGroups::FAVOURITE_PRESETS, true, std::make_unique<ModelEffectPreset>(Favourites(), this));
        const QModelIndex changed = index(static_cast<int>(group - m_groups.begin()), 0);
        emit dataChanged(changed, changed);
        return;
    }
    QAbstractListModel* model = (*group)->GetModelEffects();
    const int row = FindRow(*model, id);
    if (row >= 0 && model->data(model->index(row, 0), ModelEffectPreset::PresetIdRole).toString() ==
                        QString::fromStdString(id))
        model->removeRows(row, 1);
}

bool ModelEffectPresetGroup::ActivateRandomPreset(const std::string& excludedId)
{
    std::vector<IItemModelEffectPreset*> candidates;
    for (const auto& preset : m_presets) {
        if (preset->GetId() != excludedId && preset->IsAvailable())
            candidates.push_back(preset.get());
    }
    // This return also guards the upper bound below: size() - 1 would wrap round to a huge number
    // for an empty list.
    if (candidates.empty())
        return false;
    std::random_device device("/dev/urandom");
    // Both bounds are inclusive: 5 candidates give indexes 0 to 4.
    std::uniform_int_distribution<unsigned long> distribution(0, candidates.size() - 1);
    const IItemModelEffectPreset* chosen = candidates[distribution(device)];
    // The first group that lists the chosen preset is activated, and the preset is then applied
    // through that group's model.
    for (std::size_t row = 0; row < m_groups.size(); ++row) {
        QAbstractListModel& model = *m_groups[row]->GetModelEffects();
        const int found = FindRow(model, chosen->GetId());
        if (found < 0)
            continue;
        emit activateGroup(index(static_cast<int>(row), 0));
        return model.setData(model.index(found, 0), QVariant(), ModelEffectPreset::ApplyRole);
    }
    return false;
}

bool ModelEffectPresetGroup::ActOnApplied(int role)
{
    QAbstractListModel* model = CurrentModel();
    if (!model)
        return false;
    // The group model reports its applied row without needing an index. A row outside the model,
    // such as -1, gives an invalid index, and nothing is done.
    const int row = model->data(QModelIndex(), ModelEffectPreset::AppliedRowRole).toInt();
    const QModelIndex applied = model->index(row, 0);
    if (!applied.isValid())
        return false;
    return model->setData(applied, QVariant(), role);
}

// Builds an icon whose selected and active forms carry an outline, while the normal and disabled
// ones show the plain picture. A missing picture gives an empty icon.
QIcon ModelEffectPresetGroup::ToIcon(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return QIcon();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    icon.addPixmap(pixmap, QIcon::Disabled, QIcon::Off);
    QPixmap outlined = pixmap.copy();
    {
        // The inner block ends the painter before the outlined pixmap is handed to the icon.
        QPainter painter(&outlined);
        QPen pen(ICON_OUTLINE);
        pen.setWidthF(0.5);
        painter.setPen(pen);
        // A QRect built from two points includes both corners, and drawRect puts the far lines one
        // pixel past the second. With a width of 126 the corner is at 124 and the right line at
        // 125, still inside the picture.
        painter.drawRect(QRect(QPoint(0, 0), QPoint(outlined.width() - 2, outlined.height() - 2)));
    }
    icon.addPixmap(outlined, QIcon::Selected, QIcon::Off);
    icon.addPixmap(outlined, QIcon::Active, QIcon::Off);
    return icon;
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Holds effect presets as a two-level Qt item model, with groups at the top and preset controllers
 * beneath them. Parsing calls fill m_groups through AddGroup, views read through data(), and edits
 * arrive as setData() roles that are forwarded to the controller of the addressed preset. Slider
 * settings have to be parsed before any group, because ReadPreset hands them to each new
 * controller. Stored user presets and favourites come last, since favourites are matched against
 * groups already loaded. Activation paths switch off the other presets through DeactivatePresets,
 * and Serialize writes back the user group and the favourites.
 */
#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetKeys.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <FormatInfo/Serialization/SerializerProperty.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Property/Property.h>

#include <glog/logging.h>
#include <boost/throw_exception.hpp>

#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

using RudidUtil::Settings::ConfigData::CONTROLLER;
using RudidUtil::Settings::ConfigData::EDITABLE;
using RudidUtil::Settings::ConfigData::INTENSITY;
using RudidUtil::Settings::ConfigData::ITEMS;

// The first line of an error's text (the rest is its call stack).
std::string FirstLine(const std::exception& e)
{
    // When the text has no newline, find returns npos and substr keeps the whole string, so
    // single-line errors pass through unchanged.
    const std::string text = e.what();
    return text.substr(0, text.find('\n'));
}

// How a record names itself in messages.
std::string RecordName(const SP<const RudidUtil::ISerializer>& record)
{
    // The name serves as the default for a missing id, so a record with neither yields an empty
    // string rather than an error.
    const std::string name = record->ReadString(RudidUtil::Settings::EffectInfo::KEY_NAME, std::string());
    return record->ReadString(EffectPresetKeys::ID, name);
}

}  // namespace

const std::string EffectPresetModel::USER_GROUP_NAME = "User presets";

EffectPresetModel::EffectPresetModel(std::shared_ptr<IEffectPresetControllerFactory> factory,
                                     std::string toolName)
    : m_factory(std::move(factory)), m_toolName(std::move(toolName))
{
    // Registration lets these types travel by name through Qt's meta-object system, for example in
    // queued signals; data() also packs them into QVariant.
    qRegisterMetaType<IntensitySettingType>("Zelbor::Tirvane::TirvanePresets::IntensitySettingType");
    qRegisterMetaType<TuneSettingType>("Zelbor::Tirvane::TirvanePresets::TuneSettingType");
    qRegisterMetaType<SliderSetting::List>("Zelbor::Tirvane::TirvanePresets::SliderSetting::List");
}

EffectPresetModel::~EffectPresetModel() = default;

const std::string& EffectPresetModel::GetClassId() const
{
    // The base qualifier is required: an unqualified call would resolve to this same method and
    // recurse without end.
    return IParserConfigBase::GetClassId();
}

// Builds one controller from a record. The record's own controller kind and intensity win over the
// group's, which act as fallbacks. Throws when the factory returns null, and AddGroup decides
// whether that ends the load.
SP<IEffectPresetController> EffectPresetModel::ReadPreset(const SP<const RudidUtil::ISerializer>& record,
                                                          const std::string& controllerKind,
                                                          const std::string& groupName, bool editable,
                                                          const SP<const RudidUtil::ISerializer>& group) const
{
    const SP<IEffectPresetController> preset =
        m_factory->Create(record->ReadString(CONTROLLER, controllerKind));
    if (!preset)
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("No preset controller for the record")));
    preset->Deserialize(record);
    preset->SetGroupInfo(groupName, editable);
    preset->InitDefaultSettings(m_sliderEditors);
    // Three outcomes are possible: the record's own intensity node, otherwise the node read from
    // the group, otherwise null when there is no group either.
    preset->InitIntensity(record->Has(INTENSITY) ? record->GetChild(INTENSITY)
                                                 : (group ? group->GetChild(INTENSITY) : nullptr));
    return preset;
}

// Reads all records into a local GroupInfo before touching m_groups, so an exception leaves the
// model without a half-filled group. The stored flag selects how a bad record is handled: for
// false the whole group is rejected, for true the record is logged and skipped. Null items give an
// empty group, and a null group means not editable with an empty default controller kind.
void EffectPresetModel::AddGroup(const std::string& name,
                                 const SP<const RudidUtil::ISerializerCollection>& items,
                                 const SP<const RudidUtil::ISerializer>& group, bool stored)
{
    GroupInfo info;
    info.data.name = name;
    info.data.editable = group && group->ReadBool(EDITABLE, false);
    const std::string controllerKind = group ? group->ReadString(CONTROLLER, std::string()) : std::string();
    const std::size_t count = items ? items->Count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SP<const RudidUtil::ISerializer> record = items->At(i);
        try {
            info.items.push_back(ReadPreset(record, controllerKind, name, info.data.editable, group));
        } catch (const std::exception& e) {
            // Of three records with a broken second one, a stored group keeps the first and third,
            // while a parsed group throws and is not added at all. FirstLine keeps the nested call
            // stack out of the new message.
            if (!stored)
                BOOST_THROW_EXCEPTION(
                    AddStack(std::invalid_argument("Preset \"" + RecordName(record) + "\" of group \"" +
                                                   name + "\" is not valid: " + FirstLine(e))));
            LOG(WARNING) << "Skipped the stored preset \"" << RecordName(record) << "\" of " << m_toolName
                         << ": " << FirstLine(e);
        }
    }
    // The new group goes at the end, so its row equals the old size: with two groups present it
    // becomes row 2. The insertion must stay between the begin and end calls for attached views to
    // remain consistent.
    const int row = static_cast<int>(m_groups.size());
    beginInsertRows(QModelIndex(), row, row);
    m_groups.push_back(std::move(info));
    endInsertRows();
}

void EffectPresetModel::ParseGroup(const std::string& name,
                                   const SP<const RudidUtil::ISerializerCollection>& items,
                                   const SP<const RudidUtil::ISerializer>& group)
{
    AddGroup(name, items, group, false);
}

void EffectPresetModel::ParseAdditionalInfo(const SP<const RudidUtil::ISerializerCollection>& collection)
{
    // Replaces the earlier list instead of extending it. Presets that were already created are not
    // revisited, so this has to run before the groups that need these sliders.
    m_sliderEditors.clear();
    const std::size_t count = collection ? collection->Count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        SliderSetting slider(false);
        collection->At(i)->ReadObject(SliderSetting::CLASS_ID, slider);
        m_sliderEditors.push_back(slider);
    }
}

// Restores the user's data. The user group is added even when node is null or holds no presets,
// because GetCustomGroup throws if no editable group exists.
void EffectPresetModel::ParseAdditionalInfo(const SP<const RudidUtil::ISerializer>& node)
{
    SP<const RudidUtil::ISerializerCollection> items;
    if (node) {
        // Accepts two layouts: items nested under the user presets key, as Serialize writes them,
        // or items directly on the node. If the key exists but its child is null, items stays null
        // and the group is empty.
        if (node->Has(EffectPresetKeys::USER_PRESETS)) {
            if (const SP<const RudidUtil::ISerializer> user = node->GetChild(EffectPresetKeys::USER_PRESETS))
                items = user->GetCollection(ITEMS);
        } else {
            items = node->GetCollection(ITEMS);
        }
    }
    // This in-memory group node exists only to carry the editable flag into AddGroup, which reads
    // it from a serializer. It holds no controller kind, so each user record must name its own or
    // fall back to the empty string.
    const SP<RudidUtil::SerializerProperty> group = RudidUtil::SerializerProperty::Create(Core::Property());
    group->WriteBool(EDITABLE, true);
    AddGroup(USER_GROUP_NAME, items, group, true);

    const SP<const RudidUtil::ISerializerCollection> favourites =
        node ? node->GetCollection(EffectPresetKeys::FAVOURITES) : nullptr;
    const std::size_t count = favourites ? favourites->Count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SP<const RudidUtil::ISerializer> favourite = favourites->At(i);
        const std::string groupName =
            favourite->ReadString(RudidUtil::Settings::EffectInfo::KEY_GROUP, std::string());
        const std::string id = favourite->ReadString(EffectPresetKeys::ID, std::string());
        // A favourite is identified by group name and id together, so the same id in another group
        // is left alone. Entries whose group or preset is gone match nothing and are ignored.
        // Groups added after this loop would miss their marks.
        for (GroupInfo& g : m_groups) {
            if (g.data.name != groupName)
                continue;
            for (const SP<IEffectPresetController>& preset : g.items) {
                if (preset->GetID() == id)
                    preset->SetFavourite(true);
            }
        }
    }
}

QVariant EffectPresetModel::data(const QModelIndex& index, int role) const
{
    // Group rows answer just two roles: their name, and the editable flag under IdRole. Other
    // roles give an empty QVariant, as does an index that is neither group nor preset.
    if (const GroupInfo* group = GroupOf(index)) {
        if (role == NameRole)
            return QString::fromStdString(group->data.name);
        if (role == IdRole)
            return group->data.editable;
        return QVariant();
    }
    const SP<IEffectPresetController>* slot = ItemOf(index);
    if (slot == nullptr)
        return QVariant();
    IEffectPresetController& preset = **slot;
    switch (role) {
        case NameRole:
            return QString::fromStdString(preset.GetName());
        case IdRole:
            return QString::fromStdString(preset.GetID());
        case AppliedRole:
            return preset.IsApplied();
        case ImageRole:
            return preset.GetImage();
        case IntensityRole:
            return preset.GetIntensity();
        case IntensityMinRole:
            return preset.IntensityMin();
        case IntensityMaxRole:
            return preset.IntensityMax();
        case IntensityTypeRole:
            return QVariant::fromValue(static_cast<IntensitySettingType>(preset.GetIntensitySettingType()));
        case SettingsRole:
            return QVariant::fromValue(preset.GetSettings());
        case SettingsDefaultRole:
            return QVariant::fromValue(preset.GetSettingsDefault());
        case EditableRole:
            // A preset's internal id is its group's row plus one, so id 3 refers to m_groups[2].
            // Without the subtraction the flag would come from the following group.
            return m_groups[static_cast<std::size_t>(index.internalId() - 1)].data.editable;
        case FavouriteRole:
            return preset.IsFavourite();
        case PopularRole:
            return preset.IsPopular();
        case DownloadableRole:
            return preset.IsDownloadable();
        default:
            return QVariant();
    }
}

void EffectPresetModel::SetApplied(const QModelIndex& index, bool applied)
{
    // ItemOf is dereferenced unchecked, so the index must address a preset; setData() verifies
    // this before calling.
    const SP<IEffectPresetController> preset = *ItemOf(index);
    if (applied)
        DeactivatePresets(preset);
    // The state is compared before and after because the controller decides the outcome; views are
    // notified only if it really changed.
    const bool was = preset->IsApplied();
    preset->SetApplied(applied, true);
    if (preset->IsApplied() != was)
        emit dataChanged(index, index, {AppliedRole});
}

// Each role is a command to one controller. Roles that must activate the preset call setData()
// again with AppliedRole, so deactivating the others and notifying views stay in SetApplied.
bool EffectPresetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const SP<IEffectPresetController>* slot = ItemOf(index);
    if (slot == nullptr)
        return false;
    const SP<IEffectPresetController> preset = *slot;
    switch (role) {
        case NameRole:
            preset->SetName(value.toString().toStdString());
            break;
        case AppliedRole:
            SetApplied(index, value.toBool());
            break;
        case SaveRole:
            preset->SaveChanges();
            break;
        case IntensityRole:
            if (value.toInt() != preset->GetIntensity())
                preset->SetIntensity(value.toInt(), true);
            break;
        case TuneRole: {
            TuneSettingType tune = TuneSettingType::Stop;
            if (value.userType() == qMetaTypeId<TuneSettingType>()) {
                tune = value.value<TuneSettingType>();
            } else {
                // A plain number is accepted as well as the enum. Text that is not a number counts
                // as Stop, while a number matching neither value becomes -1, which neither branch
                // below handles, so it has no effect.
                bool ok = false;
                const int number = value.toInt(&ok);
                if (ok && number == static_cast<int>(TuneSettingType::Start))
                    tune = TuneSettingType::Start;
                else if (!ok || number != static_cast<int>(TuneSettingType::Stop))
                    tune = ok ? static_cast<TuneSettingType>(-1) : TuneSettingType::Stop;
            }
            if (tune == TuneSettingType::Start) {
                DeactivatePresets(preset);
                preset->SetApplied(true, true);
            } else if (tune == TuneSettingType::Stop) {
                preset->IntensityChangeEnd();
            }
            break;
        }
        case SettingsRole:
            // Both conditions must hold: the values were accepted and the controller wants them
            // applied while they are being changed. Short-circuiting skips the second query when
            // the first fails.
            if (preset->SetSettingsValues(value.value<SliderSetting::List>()) &&
                preset->ApplySettingsOnProgress())
                setData(index, true, AppliedRole);
            break;
        case AddUserPresetRole: {
            // The copy gets its name and workspace controller before it becomes visible as a row,
            // so views that react to the insertion already see the new name.
            const SP<IEffectPresetController> copy = m_factory->Clone(preset);
            copy->SetName(value.toString().toStdString());
            copy->SetWorkspaceController(GetWorkspaceController(false));
            GroupInfo& user = GetCustomGroup();
            // Pointer subtraction turns the reference into a row, which works because m_groups is
            // contiguous and is not resized here. For the third group the result is 2.
            const int groupRow = static_cast<int>(&user - m_groups.data());
            const QModelIndex groupIndex = this->index(groupRow, 0);
            const int row = static_cast<int>(user.items.size());
            beginInsertRows(groupIndex, row, row);
            user.items.push_back(copy);
            endInsertRows();
            copy->SetGroupInfo(user.data.name, user.data.editable);
            const QModelIndex added = this->index(row, 0, groupIndex);
            // Emitting with AddUserPresetRole tells listeners which row was just created, which a
            // plain row insertion does not distinguish.
            emit dataChanged(added, added, {AddUserPresetRole});
            break;
        }
        case FavouriteRole:
            preset->SetFavourite(value.toBool());
            emit dataChanged(index, index, {FavouriteRole});
            break;
        case ResetSettingsRole:
            if (preset->ResetSettingsValues())
                setData(index, true, AppliedRole);
            emit dataChanged(index, index);
            break;
        case DownloadedResourceRole:
            preset->SetDownloadedResource(value.toString().toStdString());
            break;
        default:
            break;
    }
    return false;
}

bool EffectPresetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    GroupInfo* group = GroupOf(parent);
    // The range must lie fully inside the group: with 3 items, row 2 and count 2 gives 4 and is
    // refused. Widening to size_t before adding avoids signed overflow for large arguments.
    if (group == nullptr || row < 0 || count <= 0 ||
        static_cast<std::size_t>(row) + static_cast<std::size_t>(count) > group->items.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    group->items.erase(group->items.begin() + row, group->items.begin() + row + count);
    endRemoveRows();
    return true;
}

// Loads the given effects into each preset with this id, then deactivates all others. If several
// share the id, the last one found is kept; if none does, active stays null and every applied
// preset is switched off.
void EffectPresetModel::ActivatePreset(const std::string& id, const DovizIded::EffectsSettings& effects)
{
    SP<IEffectPresetController> active;
    for (GroupInfo& group : m_groups) {
        for (const SP<IEffectPresetController>& preset : group.items) {
            if (preset->GetID() != id)
                continue;
            preset->Load(effects.EffectsConst());
            preset->SetIntensityFromEffectSettings(effects);
            active = preset;
        }
    }
    DeactivatePresets(active);
    emit dataChanged(QModelIndex(), QModelIndex(), {AppliedRole});
}

void EffectPresetModel::ActivatePreset(const std::string& id,
                                       const DovizIded::IEffectSettings::ConstList& effects)
{
    // Wraps the plain list so that both overloads follow the same activation path.
    DovizIded::EffectsSettings settings;
    settings.SetEffectsConst(effects);
    ActivatePreset(id, settings);
}

void EffectPresetModel::DeactivatePresets(const SP<IEffectPresetController>& except)
{
    for (GroupInfo& group : m_groups) {
        for (const SP<IEffectPresetController>& preset : group.items) {
            if (preset != except && preset->IsApplied())
                preset->SetApplied(false, false);
        }
    }
}

void EffectPresetModel::SetResetIndex(unsigned index)
{
    for (GroupInfo& group : m_groups) {
        for (const SP<IEffectPresetController>& preset : group.items)
            preset->SetResetIndex(index);
    }
}

void EffectPresetModel::DiscardUserChanges()
{
    for (GroupInfo& group : m_groups) {
        for (const SP<IEffectPresetController>& preset : group.items)
            preset->ResetSettingsValues();
    }
    // Converting -1 to unsigned gives the largest unsigned value, which every preset receives
    // after its settings have been reset.
    SetResetIndex(static_cast<unsigned>(-1));
}

QStringList EffectPresetModel::GetUserPresetNames() const
{
    QStringList names;
    for (const SP<IEffectPresetController>& preset : GetCustomGroup().items)
        names << QString::fromStdString(preset->GetName());
    return names;
}

EffectPresetModel::GroupInfo& EffectPresetModel::GetCustomGroup()
{
    // Reuses the const lookup; casting const away is valid because this overload runs on a
    // non-const object.
    return const_cast<GroupInfo&>(static_cast<const EffectPresetModel*>(this)->GetCustomGroup());
}

const EffectPresetModel::GroupInfo& EffectPresetModel::GetCustomGroup() const
{
    // The first editable group is taken as the user group, so an earlier group parsed as editable
    // would be chosen instead. Callers get an exception, not null, when there is none.
    for (const GroupInfo& group : m_groups) {
        if (group.data.editable)
            return group;
    }
    BOOST_THROW_EXCEPTION(AddStack(Exception("User preset group not found.")));
}

// Returns the last applied preset, or null. groupIndex is written only on a match, so callers
// should initialise it.
SP<IEffectPresetController> EffectPresetModel::GetActivePreset(unsigned long& groupIndex) const
{
    SP<IEffectPresetController> active;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        for (const SP<IEffectPresetController>& preset : m_groups[g].items) {
            if (preset->IsApplied()) {
                active = preset;
                groupIndex = static_cast<unsigned long>(g);
            }
        }
    }
    return active;
}

bool EffectPresetModel::HasUnsavedChanges() const
{
    unsigned long group = 0;
    return static_cast<bool>(GetActivePreset(group));
}

// Saving goes straight to the active controller; otherwise the preset is switched off through
// AppliedRole so that views are notified. With no active preset nothing happens.
void EffectPresetModel::ApplyCurrentChanges(bool save)
{
    unsigned long group = 0;
    const SP<IEffectPresetController> active = GetActivePreset(group);
    if (!active)
        return;
    if (save)
        active->SaveChanges();
    else
        setData(indexForItem(active), false, AppliedRole);
}

// Passes the controller on to presets present now. Parsing does not hand it to new presets, so
// groups loaded afterwards need another call, whereas user copies made in setData() fetch it
// themselves.
void EffectPresetModel::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    for (GroupInfo& group : m_groups) {
        for (const SP<IEffectPresetController>& preset : group.items)
            preset->SetWorkspaceController(controller);
    }
    emit dataChanged(QModelIndex(), QModelIndex(), {});
}

void EffectPresetModel::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    const GroupInfo& user = GetCustomGroup();
    const SP<RudidUtil::ISerializerCollection> items =
        serializer->CreateChild(EffectPresetKeys::USER_PRESETS)->CreateCollection(ITEMS);
    for (const SP<IEffectPresetController>& preset : user.items)
        preset->Serialize(items->AddElement());
    // Favourites are stored as group and id pairs across all groups, because presets outside the
    // user group are not written themselves.
    const SP<RudidUtil::ISerializerCollection> favourites =
        serializer->CreateCollection(EffectPresetKeys::FAVOURITES);
    for (const GroupInfo& group : m_groups) {
        for (const SP<IEffectPresetController>& preset : group.items) {
            if (!preset->IsFavourite())
                continue;
            const SP<RudidUtil::ISerializer> favourite = favourites->AddElement();
            favourite->WriteString(RudidUtil::Settings::EffectInfo::KEY_GROUP, group.data.name);
            favourite->WriteString(EffectPresetKeys::ID, preset->GetID());
        }
    }
}

// Does nothing, since content enters through ParseGroup and the ParseAdditionalInfo overloads.
void EffectPresetModel::Deserialize(const SP<const RudidUtil::ISerializer>&) {}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

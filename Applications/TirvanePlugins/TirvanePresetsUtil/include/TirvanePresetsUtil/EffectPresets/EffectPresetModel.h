#pragma once

#include <TirvanePresetsUtil/EffectPresets/GroupedSequentalModel.h>
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetController.h>
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetControllerFactory.h>
#include <TirvanePresetsUtil/EffectPresets/PresetGroupInfo.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <FormatInfo/Config/IParserConfigGroup.h>

#include <QStringList>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The presets of a tool: groups of preset controllers, filled from the tool's preset configuration and
// its stored user data (user presets last, in an editable group, and favourites), driven by the views
// through item roles. setData always answers false.
//
// Stored user data is outside input: a record that cannot be read is skipped with a warning naming the
// tool and the preset; a configuration's preset that cannot be read throws, naming it.
class TIRVANEPRESETSUTIL_EXPORT EffectPresetModel
    : public GroupedSequentalModel<PresetGroupInfo, SP<IEffectPresetController>>,
      public RudidUtil::Config::IParserConfigGroup,
      public virtual IWorkspaceUser,
      public virtual RudidUtil::ISerializable
{
public:
    enum Role
    {
        NameRole = Qt::UserRole,
        IdRole,
        AppliedRole,
        SaveRole,
        ImageRole,
        IntensityRole,
        IntensityMinRole,
        IntensityMaxRole,
        IntensityTypeRole,
        TuneRole,
        SettingsRole,
        SettingsDefaultRole,
        AddUserPresetRole,
        EditableRole,
        FavouriteRole,
        PopularRole,
        ResetSettingsRole,
        DownloadedResourceRole = Qt::UserRole + 18,
        DownloadableRole,
    };

    // The name of the group user presets are added to when loading.
    static const std::string USER_GROUP_NAME;

    // toolName names the tool in warnings about its stored data.
    explicit EffectPresetModel(std::shared_ptr<IEffectPresetControllerFactory> factory,
                               std::string toolName = std::string());
    ~EffectPresetModel() override;

    void ParseGroup(const std::string& name, const SP<const RudidUtil::ISerializerCollection>& items,
                    const SP<const RudidUtil::ISerializer>& group) override;
    void ParseAdditionalInfo(const SP<const RudidUtil::ISerializerCollection>& collection) override;
    void ParseAdditionalInfo(const SP<const RudidUtil::ISerializer>& node) override;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Removes presets of one group; the top level (groups) is never removed (false).
    bool removeRows(int row, int count, const QModelIndex& parent) override;

    // The presets whose id is id take the document's values and become the applied ones (the last wins);
    // every other preset is cleared.
    void ActivatePreset(const std::string& id, const DovizIded::EffectsSettings& effects);
    void ActivatePreset(const std::string& id, const DovizIded::IEffectSettings::ConstList& effects);
    // Clears every applied preset but except (null: all), silently.
    void DeactivatePresets(const SP<IEffectPresetController>& except);
    void SetResetIndex(unsigned index);
    void DiscardUserChanges();
    QStringList GetUserPresetNames() const;
    // The first editable group; Zelbor::Exception "User preset group not found." without one.
    GroupInfo& GetCustomGroup();
    const GroupInfo& GetCustomGroup() const;
    SP<IEffectPresetController> GetActivePreset(unsigned long& groupIndex) const;
    bool HasUnsavedChanges() const;
    void ApplyCurrentChanges(bool save);

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    const std::string& GetClassId() const override;
    // The user data: "UserPresets" with the user group's presets, and "Favourites".
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

private:
    // A preset read from a record, with its group's information, sliders and intensity.
    SP<IEffectPresetController> ReadPreset(const SP<const RudidUtil::ISerializer>& record,
                                           const std::string& controllerKind, const std::string& groupName,
                                           bool editable,
                                           const SP<const RudidUtil::ISerializer>& group) const;
    void AddGroup(const std::string& name, const SP<const RudidUtil::ISerializerCollection>& items,
                  const SP<const RudidUtil::ISerializer>& group, bool stored);
    void SetApplied(const QModelIndex& index, bool applied);

    SliderSetting::List m_sliderEditors;
    std::shared_ptr<IEffectPresetControllerFactory> m_factory;
    std::string m_toolName;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <EditCore/Packages/EffectsSettings.h>

#include <FormatInfo/Config/IParserConfigGroup.h>

#include <QAbstractListModel>
#include <QIcon>
#include <QMetaType>
#include <QPixmap>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

class IItemModelEffectPreset;
class IItemModelEffectPresetGroup;

// The groups of the gallery, fed group by group by the configuration loader. It owns every filter (one
// object per id, shared by the groups that show it), keeps the user's favourites and coordinates the
// applied filter, the favourites group and random picks across groups.
class TIRVANEEFFECTS_EXPORT ModelEffectPresetGroup : public QAbstractListModel,
                                                     public RudidUtil::Config::IParserConfigGroup
{
    Q_OBJECT

public:
    enum Roles
    {
        AddSpecialGroupsRole = Qt::UserRole,  // 256
        GroupModelRole,
        ResetPresetValuesRole,
        ActivatePresetRole,
        ConfirmAppliedRole,  // 260
        ResetAppliedRole,
        CurrentGroupRole,
        CurrentGroupNameRole,
        CurrentGroupIconRole,
        CurrentGroupModelRole,  // 265
        FavouriteChangedRole,
        RandomPresetRole,
        GroupNameRole,
    };

    // A preset id and the document's effects.
    using PresetParam = std::pair<std::string, DovizIded::EffectsSettings>;
    // A favourite mark: the flag and the filter's id.
    using FavouriteChange = std::pair<bool, std::string>;
    // Whether the processing runtime can run an effect of the class id.
    using EffectCheck = std::function<bool(const std::string& classId)>;

    explicit ModelEffectPresetGroup(QObject* parent = nullptr);
    ~ModelEffectPresetGroup() override;

    // Replaces the runtime check that hides filters whose effects cannot run (for tests).
    void SetEffectCheck(EffectCheck check);
    // The runtime check: the core knows the effect and the runtime has a creator for it.
    static bool IsEffectRunnable(const std::string& classId);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void ParseGroup(const std::string& name, const SP<const RudidUtil::ISerializerCollection>& items,
                    const SP<const RudidUtil::ISerializer>& group) override;
    void ParseAdditionalInfo(const SP<const RudidUtil::ISerializerCollection>& collection) override;
    void ParseAdditionalInfo(const SP<const RudidUtil::ISerializer>& node) override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    void AddSpecialGroups();
    void ResetSettingsValues();
    void ActivatePreset(const std::string& id, const DovizIded::EffectsSettings& settings);
    void SetFavourite(bool favourite, const std::string& id);
    // Applies a filter drawn at random among the available ones other than the excluded id; false when
    // there is none.
    bool ActivateRandomPreset(const std::string& excludedId);

    // The icon of a group picture: the picture as it is, outlined when selected or active.
    static QIcon ToIcon(const QPixmap& pixmap);

signals:
    void activateGroup(QModelIndex index);

private:
    bool IsRunnable(const IItemModelEffectPreset& preset, const std::vector<std::string>& unknown);
    // The row of the filter in a group's model; -1 when absent.
    static int FindRow(QAbstractItemModel& model, const std::string& id);
    bool ActOnApplied(int role);
    std::vector<IItemModelEffectPreset*> AllPresets() const;
    std::vector<IItemModelEffectPreset*> Favourites() const;
    QAbstractListModel* CurrentModel() const;
    const IItemModelEffectPresetGroup* CurrentGroup() const;

    std::vector<std::unique_ptr<IItemModelEffectPreset>> m_presets;
    std::vector<std::unique_ptr<IItemModelEffectPresetGroup>> m_groups;
    int m_currentGroup = -1;
    EffectCheck m_effectCheck;
    std::set<std::string> m_reportedEffects;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneEffects::ModelEffectPresetGroup::PresetParam)
Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneEffects::ModelEffectPresetGroup::FavouriteChange)

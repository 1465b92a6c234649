#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <QAbstractListModel>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

class EffectApplier;
class EffectEventTracker;
class IItemModelEffectPreset;
class PreviewGenerator;

// The filters of one group. Its roles turn the tiles' gestures into applying, confirming and resetting a
// filter, changing its intensity and marking it favourite; the filters belong to the group model.
class TIRVANEEFFECTS_EXPORT ModelEffectPreset : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles
    {
        PresetRole = Qt::UserRole,  // 256
        ApplyRole,
        ConfirmRole,
        ResetRole,
        ApplierRole,  // 260
        PreviewGeneratorRole,
        EventTrackerRole,
        HasIntensityRole,
        IntensityMinRole,
        IntensityMaxRole,
        IntensityValueRole,
        IntensityChangeRole,
        IntensityChangeEndRole,
        PresetIdRole,
        PresetNameRole,  // 270
        FavouriteRole,
        AppliedRowRole,
        DownloadableRole,
        PreviewRole,
        PreviewSizeRole,  // 275
        DownloadableObjectRole,
    };

    ModelEffectPreset(std::vector<IItemModelEffectPreset*> presets, QAbstractListModel* groupModel,
                      QObject* parent = nullptr);
    ~ModelEffectPreset() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Rows below rowCount; an invalid index only for AppliedRowRole and PreviewSizeRole.
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // False unless row >= 0, count >= 1 and the rows lie inside the list.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The statistics parameters of a filter: the current group's display name and the filter's name.
    static std::map<std::string, std::string> GetParamString(const QAbstractItemModel* groupModel,
                                                             const std::string& name);

private:
    QVariant data(const QModelIndex& index, int role, IItemModelEffectPreset* preset) const;
    void Track(const std::string& event, const IItemModelEffectPreset& preset) const;

    std::vector<IItemModelEffectPreset*> m_presets;
    QAbstractListModel* m_groupModel;
    EffectApplier* m_applier = nullptr;
    PreviewGenerator* m_previewGenerator = nullptr;
    EffectEventTracker* m_tracker = nullptr;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

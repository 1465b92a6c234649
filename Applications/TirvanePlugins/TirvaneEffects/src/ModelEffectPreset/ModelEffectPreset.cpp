/*
 * Presents filters to a view as list rows and turns setData roles into actions on the applier. The
 * applier, preview generator and tracker are themselves set through roles and may be absent, so
 * they come before the row actions that need them. Applying, confirming and resetting a filter
 * update its flag, notify the view and send a statistics event. Favourite changes are also passed
 * to the group model, which supplies the group name for the events.
 */
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/EffectEventTracker.h>
#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPresetGroup.h>
#include <TirvaneEffects/PreviewGenerator.h>

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QPixmap>
#include <QSize>

#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// The presets are borrowed pointers that must outlive this model, and the group model may be null.
ModelEffectPreset::ModelEffectPreset(std::vector<IItemModelEffectPreset*> presets,
                                     QAbstractListModel* groupModel, QObject* parent)
    : QAbstractListModel(parent), m_presets(std::move(presets)), m_groupModel(groupModel)
{
}

ModelEffectPreset::~ModelEffectPreset() = default;

int ModelEffectPreset::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(m_presets.size());
}

QVariant ModelEffectPreset::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        // These two roles concern the whole list, so they are answered without a row and with a
        // null preset.
        if (role == AppliedRowRole || role == PreviewSizeRole)
            return data(QModelIndex(), role, nullptr);
        return QVariant();
    }
    if (index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    return data(index, role, m_presets[static_cast<std::size_t>(index.row())]);
}

QVariant ModelEffectPreset::data(const QModelIndex&, int role, IItemModelEffectPreset* preset) const
{
    switch (role) {
        case AppliedRowRole: {
            // Finds the row by comparing ids. If none matches, the loop ends at the size of the
            // list, so with 5 filters the answer 5 means that no row is applied.
            const std::string id = m_applier ? m_applier->GetId() : std::string();
            unsigned row = 0;
            for (; row < m_presets.size(); ++row) {
                if (m_presets[row]->GetId() == id)
                    break;
            }
            return QVariant::fromValue(row);
        }
        case PreviewSizeRole:
            return m_previewGenerator ? QVariant(m_previewGenerator->GetPreviewSize()) : QVariant();
        default:
            break;
    }
    // The roles above need no preset; those below do, so the null from the call without a row
    // stops here.
    if (!preset)
        return QVariant();
    TirvanePresets::IIntensitySetting* intensity = preset->GetIntensitySettings();
    switch (role) {
        case PresetRole:
            return QVariant::fromValue(preset);
        case ApplyRole:
            return preset->IsApply();
        case HasIntensityRole:
            return intensity &&
                   intensity->GetType() != static_cast<int>(TirvanePresets::IntensitySettingType::Empty);
        case IntensityMinRole:
            return intensity ? intensity->Min() : 0;
        case IntensityMaxRole:
            return intensity ? intensity->Max() : 0;
        case IntensityValueRole:
            return intensity ? intensity->Value() : 0;
        case PresetIdRole:
            return QString::fromStdString(preset->GetId());
        case PresetNameRole:
            return QString::fromStdString(preset->GetName());
        case FavouriteRole:
            return preset->IsFavourite();
        case DownloadableRole:
            return preset->IsDownloadable();
        case PreviewRole:
            if (!m_previewGenerator)
                return QVariant();
            // Rendered in the background: the tile shows the thumbnail when it arrives (previewsReady).
            return m_previewGenerator->RequestPreview(preset->GetPreviewEffectSettings(),
                                                      preset->GetPreviewPolicy());
        case DownloadableObjectRole:
            // The cast matters: a variant remembers the pointer type it was given, and a reader
            // asking for IDownloadable* would not find it in one holding IItemModelEffectPreset*.
            return QVariant::fromValue(static_cast<IDownloadable*>(preset));
        default:
            return QVariant();
    }
}

// The first switch serves the whole model and accepts an invalid index; the second acts on one
// filter and needs a valid row. False means that nothing was done.
bool ModelEffectPreset::setData(const QModelIndex& index, const QVariant& value, int role)
{
    switch (role) {
        case ApplierRole:
            // An object of another class, or a null one, clears the applier, and the row actions
            // that need it then return false.
            m_applier = qobject_cast<EffectApplier*>(value.value<QObject*>());
            return true;
        case PreviewGeneratorRole:
            // The former generator must not go on refreshing this list after it has been replaced.
            if (m_previewGenerator)
                disconnect(m_previewGenerator, nullptr, this, nullptr);
            m_previewGenerator = qobject_cast<PreviewGenerator*>(value.value<QObject*>());
            if (m_previewGenerator)
                connect(m_previewGenerator, &PreviewGenerator::previewsReady, this, [this] {
                    // An empty list has no first or last index to report. Naming PreviewRole tells
                    // the view that only the thumbnails have changed.
                    if (rowCount() > 0)
                        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, 0), {PreviewRole});
                });
            return true;
        case EventTrackerRole:
            m_tracker = value.value<EffectEventTracker*>();
            return true;
        case IntensityChangeEndRole:
            if (m_applier)
                m_applier->IntensityChangeEnd();
            return true;
        default:
            break;
    }
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    IItemModelEffectPreset& preset = *m_presets[static_cast<std::size_t>(index.row())];
    switch (role) {
        case ApplyRole:
            // A refusal, such as a locked drawer, returns before the flag is set, so the tile does
            // not look applied and no click is counted.
            if (!m_applier || !m_applier->ApplyEffect(preset.GetEffectInfo(), *preset.GetIntensitySettings(),
                                                      preset.GetId()))
                return false;
            preset.SetApply(true);
            emit dataChanged(index, index);
            Track(DovizIded::IStatisticsEventHandler::NAME_EFFECT_CLICK, preset);
            return true;
        case ConfirmRole:
            if (!m_applier)
                return false;
            // Confirm ends the filter session, so the row's applied flag goes off although the
            // filter stays in the photo.
            m_applier->Confirm();
            preset.SetApply(false);
            emit dataChanged(index, index);
            Track(DovizIded::IStatisticsEventHandler::NAME_EFFECT_APPLIED, preset);
            return true;
        case ResetRole:
            if (!m_applier)
                return false;
            m_applier->Reset();
            preset.SetApply(false);
            emit dataChanged(index, index);
            Track(DovizIded::IStatisticsEventHandler::NAME_EFFECT_RESETED, preset);
            return true;
        case IntensityChangeRole: {
            const int intensity = value.toInt();
            // A slider may report the value it already has; stopping here spares the drawer a
            // needless paint.
            if (!m_applier || intensity == preset.GetIntensitySettings()->Value())
                return false;
            // The setting has to change first, because the applier reads the new value from it.
            // The effects passed along are copies.
            preset.SetIntensity(intensity);
            m_applier->SetIntensity(preset.GetEffectInfoInternal(), *preset.GetIntensitySettings(),
                                    preset.GetId());
            return true;
        }
        case FavouriteRole: {
            const bool favourite = value.toBool();
            preset.SetFavourite(favourite);
            // The message is for the group model as a whole, so it goes with an invalid index and
            // identifies the filter by its id.
            if (m_groupModel)
                m_groupModel->setData(
                    QModelIndex(),
                    QVariant::fromValue(ModelEffectPresetGroup::FavouriteChange(favourite, preset.GetId())),
                    ModelEffectPresetGroup::FavouriteChangedRole);
            Track(favourite ? DovizIded::IStatisticsEventHandler::NAME_EFFECT_FAVORITES_ADDED
                            : DovizIded::IStatisticsEventHandler::NAME_EFFECT_FAVORITES_REMOVED,
                  preset);
            return true;
        }
        default:
            return false;
    }
}

// Tiles cannot be selected; which filter is applied is tracked through ApplyRole and
// AppliedRowRole instead.
Qt::ItemFlags ModelEffectPreset::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) & ~Qt::ItemIsSelectable;
}

// Takes rows out of this list without deleting the filters, which are not owned here. The range
// must fit completely: with 5 rows, row 2 and count 3 pass, while row 3 and count 3 are refused.
bool ModelEffectPreset::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    // Qt expects the last row itself, not the one after it: row 2 and count 3 announce rows 2 to
    // 4. The erase has to stay between the begin and end calls so that views keep in step.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_presets.erase(m_presets.begin() + row, m_presets.begin() + row + count);
    endRemoveRows();
    return true;
}

// Builds the parameters for a statistics event. Without a group model the group is sent as an
// empty string, so both keys are present either way.
std::map<std::string, std::string> ModelEffectPreset::GetParamString(const QAbstractItemModel* groupModel,
                                                                     const std::string& name)
{
    const QString group =
        groupModel ? groupModel->data(QModelIndex(), ModelEffectPresetGroup::CurrentGroupNameRole).toString()
                   : QString();
    return {{DovizIded::IStatisticsEventHandler::KEY_EFFECT_GROUP, group.toStdString()},
            {DovizIded::IStatisticsEventHandler::KEY_EFFECT_NAME, name}};
}

// Without a tracker the event is skipped, and the action that caused it still counts as done.
void ModelEffectPreset::Track(const std::string& event, const IItemModelEffectPreset& preset) const
{
    if (m_tracker)
        m_tracker->TrackEvent(event, GetParamString(m_groupModel, preset.GetName()));
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

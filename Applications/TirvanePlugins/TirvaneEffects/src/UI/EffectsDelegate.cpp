/*
 * Puts a live EffectPresetWidget on each list row that is in sight and carries data between these
 * tiles and the preset model. Painting drives it: paint() works out the visible rows, closes the
 * tiles outside them and opens a persistent editor for the row being painted, which leads the view
 * to createEditor() and setEditorData(). A user action comes back through OnEditingFinish(), whose
 * commitData signal makes the view call setModelData(), where the tile's last action selects the
 * model role to write. Download resources are kept by preset name, apart from the tiles, so they
 * remain when a tile is closed.
 */
#include <TirvaneEffects/UI/EffectsDelegate.h>

#include <TirvaneEffects/ModelEffectPreset/CustomDownloadableResource.h>
#include <TirvaneEffects/ModelEffectPreset/IDownloadable.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>
#include <TirvaneEffects/UI/EffectPresetWidget.h>

#include <QListView>
#include <QPixmap>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

constexpr int TILE_WIDTH = 210;

}  // namespace

EffectsDelegate::EffectsDelegate(QListView& view, QObject* parent) : QStyledItemDelegate(parent), m_view(view)
{
}

EffectsDelegate::~EffectsDelegate() = default;

// Returns the first and last row in sight, found by probing the viewport with indexAt(), where a
// point without an item gives row -1. With two tiles per line and rows 4 and 5 at the bottom, the
// upward scan stops at row 4 and the leftward scan then meets row 5 first. If row 4 stands alone
// there, the leftward scan goes on until it reaches it.
std::pair<int, int> EffectsDelegate::VisibleRows() const
{
    const QWidget* viewport = m_view.viewport();
    const int first = m_view.indexAt(QPoint(0, 0)).row();
    // Upwards from the bottom-left corner to the first line that holds an item, then leftwards from the
    // right edge along that line; both scans stay inside the viewport, so a view whose items leave a
    // margin at its left edge ends the scan instead of climbing on.
    for (int y = viewport->height() - 1; y >= 0; --y) {
        if (!m_view.indexAt(QPoint(0, y)).isValid())
            continue;
        for (int x = viewport->width(); x >= 0; --x) {
            const QModelIndex last = m_view.indexAt(QPoint(x, y));
            if (last.isValid())
                return {first, last.row()};
        }
    }
    // No item at the left edge: the last row any line of the viewport shows.
    int last = -1;
    // Both loop conditions test last, so the search ends at the first item found. With no item
    // anywhere the result stays -1.
    for (int y = viewport->height() - 1; y >= 0 && last < 0; --y) {
        for (int x = viewport->width(); x >= 0 && last < 0; --x)
            last = m_view.indexAt(QPoint(x, y)).row();
    }
    return {first, last};
}

void EffectsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const std::pair<int, int> visible = VisibleRows();
    // With rows 2 to 7 visible and rows 1, 2 and 8 open, rows 1 and 8 are closed and 2 stays.
    // erase() returns the next element, so the iterator is advanced by hand only when nothing was
    // removed.
    for (auto row = m_openRows.begin(); row != m_openRows.end();) {
        if (*row < visible.first || *row > visible.second) {
            m_view.closePersistentEditor(m_view.model()->index(*row, 0));
            row = m_openRows.erase(row);
        } else {
            ++row;
        }
    }
    // A first row of -1 means that no item lies at the top-left corner. The range is then unknown
    // at its upper end and no tile is opened.
    if (index.row() >= visible.first && index.row() <= visible.second && visible.first >= 0) {
        m_openRows.insert(index.row());
        m_view.openPersistentEditor(index);
    }
    QStyledItemDelegate::paint(painter, option, index);
}

// An applied tile is taller because it shows its additional controls. The last row is shorter, by
// 6 when applied and by 12 otherwise, and both answers depend on the model's present state, so
// they change with ApplyRole and with the row count.
QSize EffectsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const bool applied = index.data(ModelEffectPreset::ApplyRole).toBool();
    const bool last = index.model() && index.row() + 1 == index.model()->rowCount();
    if (applied)
        return QSize(TILE_WIDTH, last ? 172 : 178);
    return QSize(TILE_WIDTH, last ? 140 : 152);
}

QWidget* EffectsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const
{
    auto* tile = new EffectPresetWidget(index.data(ModelEffectPreset::PreviewSizeRole).toSize(), parent);
    // The slot finds its tile through sender(), so one slot serves all the tiles.
    connect(tile, &EffectPresetWidget::editingFinish, this, &EffectsDelegate::OnEditingFinish);
    return tile;
}

// Runs when a tile is opened and again when its row's data changes, so everything here must bear
// repetition. The tile's setters block the signals of the controls they change, which keeps a
// refill from being committed as a new choice.
void EffectsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* tile = qobject_cast<EffectPresetWidget*>(editor);
    if (!tile)
        return;
    tile->SetIntensity(index.data(ModelEffectPreset::IntensityMinRole).toInt(),
                       index.data(ModelEffectPreset::IntensityMaxRole).toInt(),
                       index.data(ModelEffectPreset::IntensityValueRole).toInt());
    const QString name = index.data(ModelEffectPreset::PresetNameRole).toString();
    tile->SetPresetName(name.toStdString());
    tile->SetApplied(index.data(ModelEffectPreset::ApplyRole).toBool(),
                     index.data(ModelEffectPreset::HasIntensityRole).toBool());
    tile->SetFavourite(index.data(ModelEffectPreset::FavouriteRole).toBool());
    tile->SetPreview(index.data(ModelEffectPreset::PreviewRole).value<QPixmap>());
    auto* downloadable = index.data(ModelEffectPreset::DownloadableObjectRole).value<IDownloadable*>();
    const bool isDownloadable = downloadable && downloadable->IsDownloadable();
    tile->SetDownloadable(isDownloadable);
    if (!isDownloadable)
        return;
    // A row that scrolls out and back gets a new tile, while its resource is still in the map. The
    // resource is then only pointed at the new tile, and a second one for the same name is not
    // created.
    auto resource = m_resources.find(name);
    if (resource == m_resources.end()) {
        auto created = std::make_unique<CustomDownloadableResource>(tile, downloadable);
        created->Init(name, QStringLiteral("png"), QStringLiteral("textures"));
        // Pictures fetched in an earlier run are ready at once.
        created->UpdateStatus();
        resource = m_resources.emplace(name, std::move(created)).first;
    } else {
        resource->second->SetTile(tile);
    }
    // The tile shows where the resource stands now; later changes reach it through the resource.
    tile->SetDownloadableStatus(resource->second->GetStatus());
}

// Several roles act as commands: an empty QVariant is written for them, and the role alone says
// what to do. Only the intensity and favourite roles carry a value from the tile.
void EffectsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* tile = qobject_cast<EffectPresetWidget*>(editor);
    if (!tile)
        return;
    switch (tile->GetLastAction()) {
        case EffectPresetWidget::NoAction:
        case EffectPresetWidget::Deactivated:
            model->setData(index, QVariant(), ModelEffectPreset::ResetRole);
            break;
        case EffectPresetWidget::Activated:
            model->setData(index, QVariant(), ModelEffectPreset::ApplyRole);
            break;
        case EffectPresetWidget::ApplyClicked:
            model->setData(index, QVariant(), ModelEffectPreset::ConfirmRole);
            break;
        case EffectPresetWidget::IntensityChanged:
            model->setData(index, tile->GetIntensity(), ModelEffectPreset::IntensityChangeRole);
            break;
        case EffectPresetWidget::IntensityChangeEnded:
            model->setData(index, tile->GetIntensity(), ModelEffectPreset::IntensityChangeEndRole);
            break;
        case EffectPresetWidget::FavouriteToggled:
            model->setData(index, tile->IsFavourite(), ModelEffectPreset::FavouriteRole);
            break;
        // A download goes to the resource that setEditorData() stored under the preset name and
        // writes nothing to the model. A name without a resource is ignored.
        case EffectPresetWidget::DownloadRequested: {
            const auto resource = m_resources.find(index.data(ModelEffectPreset::PresetNameRole).toString());
            if (resource != m_resources.end())
                resource->second->StartDownload(false);
            break;
        }
        default:
            break;
    }
}

void EffectsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

// commitData must come first, since it makes the view call setModelData() while the tile still
// holds its last action. The tiles are persistent editors, so the view leaves them open on
// closeEditor. Called directly instead of by a signal, this does nothing, because sender() is then
// null.
void EffectsDelegate::OnEditingFinish()
{
    if (auto* tile = qobject_cast<QWidget*>(sender())) {
        emit commitData(tile);
        emit closeEditor(tile, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Answers a Qt view's requests for preset data by role, each from a per-row method such as
 * PresetIdAt or PreviewAt. Deserialize collects the common controls before it goes through the
 * items, because AppendItem takes them along with each item.
 */
#include <TirvaneUtil/UI/Gallery/PresetGalleryModel.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {

PresetGalleryModel::PresetGalleryModel(QObject* parent) : QAbstractListModel(parent) {}

PresetGalleryModel::~PresetGalleryModel() = default;

int PresetGalleryModel::rowCount(const QModelIndex&) const
{
    return ItemCount();
}

bool PresetGalleryModel::IsRow(const QModelIndex& index) const
{
    return index.row() >= 0 && index.row() < ItemCount();
}

QVariant PresetGalleryModel::data(const QModelIndex& index, int role) const
{
    if (!IsRow(index))
        return QVariant();
    const int row = index.row();
    switch (role) {
        case PresetIdRole:
            return QString::fromStdString(PresetIdAt(row));
        case InfoProviderRole:
            return InfoProviderAt(row);
        case ControlsProviderRole:
            return ControlsProviderAt(row);
        case PreviewSizeRole:
            return PreviewSizeAt(row);
        case PreviewRole:
            return MakeIcon(PreviewAt(row));
        default:
            return QVariant();
    }
}

// The size role comes before the row check because it concerns the whole model: any index will do,
// even an invalid one. A value that can't be converted becomes (-1, -1), which Qt treats as an
// invalid size.
bool PresetGalleryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == PreviewSizeRole) {
        previewSize = value.canConvert<QSize>() ? value.toSize() : QSize(-1, -1);
        return true;
    }
    if (!IsRow(index))
        return false;
    if (role == InfoProviderRole)
        CopyInfoAt(index.row(), value);
    return true;
}

void PresetGalleryModel::Deserialize(const SP<const RudidUtil::ISerializer>& config)
{
    GalleryControls common;
    // Hidden controls are dropped here, so the common list passed to the items holds visible ones
    // only.
    DeserializeGalleryControls(config, [&common](GalleryControlItem&& item, bool visible) {
        if (visible)
            common.push_back(std::move(item));
    });
    const SP<const RudidUtil::ISerializerCollection> items = config->GetCollection("items");
    if (!items)
        return;
    for (std::size_t i = 0; i < items->Count(); ++i)
        AppendItem(items->At(i), common);
}

QIcon PresetGalleryModel::MakeIcon(const QPixmap& picture)
{
    if (picture.isNull())
        return QIcon();
    // The veil goes over a copy, which keeps the plain picture for the active and selected states.
    // With 255 as full cover, alpha 155 hides about 61% of the picture and 204 hides 80%, so
    // disabled rows look the faintest.
    const auto veiled = [&picture](int alpha) {
        QPixmap copy = picture.copy();
        QPainter painter(&copy);
        painter.fillRect(copy.rect(), QColor(28, 47, 71, alpha));
        return copy;
    };
    QIcon icon;
    icon.addPixmap(veiled(155), QIcon::Normal, QIcon::Off);
    icon.addPixmap(veiled(204), QIcon::Disabled, QIcon::Off);
    icon.addPixmap(picture, QIcon::Active, QIcon::Off);
    icon.addPixmap(picture, QIcon::Selected, QIcon::Off);
    return icon;
}

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>

#include <FormatInfo/Config/IParserConfigBase.h>

#include <QAbstractListModel>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The list behind a preset gallery: one row per preset of a gallery configuration, in file order, read
// by RudidUtil::Config::BaseConfig::Parse. The sides (collages, borders) keep their presets and pictures;
// this base answers the view's roles and reads the file.
class TIRVANEUTIL_EXPORT PresetGalleryModel : public QAbstractListModel,
                                              public RudidUtil::Config::IParserConfigBase
{
public:
    enum Roles
    {
        PresetIdRole = Qt::UserRole,
        InfoProviderRole,
        ControlsProviderRole,
        PreviewSizeRole,
        PreviewRole,
    };

    explicit PresetGalleryModel(QObject* parent);
    ~PresetGalleryModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // PreviewSizeRole sets the size the pictures are asked for, whatever the index; InfoProviderRole copies
    // the given preset's record into the row's, as a preset (shape id -1). Rows outside the list: false.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Appends the presets of a "config" object (rows already there remain); no model signal.
    void Deserialize(const SP<const RudidUtil::ISerializer>& config) override;

    const QSize& GetPreviewSize() const { return previewSize; }

    // The gallery icon of a picture: dimmed by the tone (28, 47, 71) at alpha 155 when normal and 204 when
    // disabled, plain when active or selected; an empty icon for a null picture.
    static QIcon MakeIcon(const QPixmap& picture);

protected:
    virtual int ItemCount() const = 0;
    virtual void AppendItem(const SP<const RudidUtil::ISerializer>& element, GalleryControls& common) = 0;
    virtual std::string PresetIdAt(int row) const = 0;
    virtual QVariant InfoProviderAt(int row) const = 0;
    virtual QVariant ControlsProviderAt(int row) const = 0;
    virtual QSize PreviewSizeAt(int row) const = 0;
    virtual QPixmap PreviewAt(int row) const = 0;
    // Copies the record of the provider in value into the row's record and makes it a preset again.
    virtual void CopyInfoAt(int row, const QVariant& value) = 0;

private:
    bool IsRow(const QModelIndex& index) const;

    QSize previewSize{-1, -1};
};

}  // namespace Tirvane
}  // namespace Zelbor

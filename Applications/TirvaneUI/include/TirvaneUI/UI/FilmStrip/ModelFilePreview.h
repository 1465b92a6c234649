#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewRequester.h>

#include <QAbstractListModel>

#include <memory>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace Zelbor {
namespace Tirvane {

// The film strip's files as thumbnails: a row per file, its name as tool tip, its path, and an icon with a
// resting (darkened), hovered and selected (framed) look. Thumbnails come from the preview manager one row
// at a time as the view paints; the model holds only the requests in flight and the failed files.
class TIRVANEUI_EXPORT ModelFilePreview : public QAbstractListModel
{
public:
    enum Role
    {
        // The full path; setting it (a std::vector<std::string>) replaces the list.
        PathRole = Qt::UserRole,
        // The thumbnail size (QSize), readable on any index.
        PreviewSizeRole = Qt::UserRole + 1,
        // Width (int) and colour (QColor) of the selected look's frame.
        BorderWidthRole = Qt::UserRole + 2,
        BorderColorRole = Qt::UserRole + 3,
        // Image files shown for a failed thumbnail and while one is on its way.
        ErrorPreviewRole = Qt::UserRole + 4,
        EmptyPreviewRole = Qt::UserRole + 5,
    };

    explicit ModelFilePreview(QObject* parent = nullptr);
    ~ModelFilePreview() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A pending thumbnail of the file arrived.
    void OnSetPixmap(const std::string& path, RudidUtil::IPreviewRequester::Mode mode);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QObject>
#include <QPixmap>
#include <QSize>

namespace Zelbor {
namespace DovizIded {
class EffectsSettings;
struct PreviewPolicy;
}  // namespace DovizIded

namespace Tirvane {
namespace TirvaneEffects {

// Renders the thumbnail of a filter: the open photo as it looks with the filter, at the tile's size, from
// the document's small preview. Every request renders anew; nothing is kept.
class TIRVANEEFFECTS_EXPORT PreviewGenerator : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit PreviewGenerator(QObject* parent = nullptr);
    ~PreviewGenerator() override;


    // Without a document, the custom-preset picture. While a filter is applied and not confirmed, the
    // effects take the place of the filters package; otherwise they go on top of the current image.
    QPixmap GetPreview(const DovizIded::EffectsSettings& effects,
                       const DovizIded::PreviewPolicy& policy) const;
    const QSize& GetPreviewSize() const;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

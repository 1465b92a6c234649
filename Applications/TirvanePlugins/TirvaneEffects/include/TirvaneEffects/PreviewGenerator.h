#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Packages/PreviewPolicy.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {
class EffectsSettings;
}  // namespace DovizIded

namespace Tirvane {
namespace TirvaneEffects {

// Renders the thumbnail of a filter: the open photo as it looks with the filter, at the tile's size, from
// the document's small preview.
//
// GetPreview renders on the calling thread and keeps nothing. RequestPreview is the gallery's: it answers
// at once with the thumbnail made for the document as it is now, or, while that is being rendered on the
// generator's threads, with the filter's thumbnail of an earlier state of the document (an empty pixmap
// when there is none), and emits previewsReady once thumbnails have arrived. The renders of one state of
// the document share the document's one reduced copy of the photo. DocumentChanged drops what was made
// for the state before (it stays only as the interim picture) and what is still queued for it. While
// thumbnails asked for are still to come, the busy cursor shows (from a blink after the first request on,
// so that thumbnails that come at once make no flicker).
class TIRVANEEFFECTS_EXPORT PreviewGenerator : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit PreviewGenerator(QObject* parent = nullptr);
    // Drops the renders still queued and waits for those running (each one a thumbnail).
    ~PreviewGenerator() override;

    // Without a document, the custom-preset picture. While a filter is applied and not confirmed, the
    // effects take the place of the filters package; otherwise they go on top of the current image.
    QPixmap GetPreview(const DovizIded::EffectsSettings& effects,
                       const DovizIded::PreviewPolicy& policy) const;
    // The same picture without waiting for it (see above).
    QPixmap RequestPreview(const DovizIded::EffectsSettings& effects, const DovizIded::PreviewPolicy& policy);
    const QSize& GetPreviewSize() const;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    // The document's picture changed: thumbnails are to be made anew.
    void DocumentChanged();
    // Waits for the renders queued or running (tests).
    void WaitForRenders();

signals:
    // Thumbnails asked for with RequestPreview have arrived; asking again gives them.
    void previewsReady();

private:
    struct Entry
    {
        SP<DovizIded::EffectsSettings> effects;
        DovizIded::PreviewPolicy policy;
        QPixmap pixmap;
        // Made for the document's current state (else an interim picture).
        bool current = false;
        bool pending = false;
    };

    Entry* Find(const DovizIded::EffectsSettings& effects, const DovizIded::PreviewPolicy& policy);
    // Shows the busy cursor while thumbnails are to come (after SIGN_DELAY_MS), and takes it away after.
    void UpdateBusySign();
    void ShowBusySign(bool show);
    void Deliver(std::uint64_t generation, const SP<DovizIded::EffectsSettings>& effects,
                 const QImage& image);

    QThreadPool m_pool;
    std::vector<Entry> m_entries;
    std::uint64_t m_generation = 0;
    bool m_notifying = false;
    // The busy cursor is shown by the generator; the timer that shows it once the wait is not short.
    bool m_signShown = false;
    QTimer* m_signTimer = nullptr;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>

#include <QObject>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

class EffectPresetWidget;
class IDownloadable;

// The picture of one texture filter: reports its download to the tile that shows the filter and, once
// done, hands the folder to the filter.
class TIRVANEEFFECTS_EXPORT CustomDownloadableResource : public QObject, public DownloadableResource
{
    Q_OBJECT

public:
    CustomDownloadableResource(EffectPresetWidget* tile, IDownloadable* preset, QObject* parent = nullptr);
    ~CustomDownloadableResource() override;

    // The tile that shows the filter now.
    void SetTile(EffectPresetWidget* tile);

protected:
    void SetStatus(const DownloadInfo& info) override;

private:
    QPointer<EffectPresetWidget> m_tile;
    IDownloadable* m_preset;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

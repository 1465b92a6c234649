/*
 * Reports a download's state to its tile and gives the finished folder to the preset. Neither is
 * owned here, and either may be null.
 */
#include <TirvaneEffects/ModelEffectPreset/CustomDownloadableResource.h>

#include <TirvaneEffects/ModelEffectPreset/IDownloadable.h>
#include <TirvaneEffects/UI/EffectPresetWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

CustomDownloadableResource::CustomDownloadableResource(EffectPresetWidget* tile, IDownloadable* preset,
                                                       QObject* parent)
    : QObject(parent), m_tile(tile), m_preset(preset)
{
}

CustomDownloadableResource::~CustomDownloadableResource() = default;

void CustomDownloadableResource::SetTile(EffectPresetWidget* tile)
{
    m_tile = tile;
}

void CustomDownloadableResource::SetStatus(const DownloadInfo& info)
{
    if (m_tile)
        m_tile->SetDownloadableStatus(info);
    // The preset gets its folder on Done alone, whether or not a tile is there to show the
    // progress.
    if (info.status == DownloadInfo::Done && m_preset)
        m_preset->SetDownloadedResource(GetFolderPath().toStdString());
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

// The persistent store of preview frames that the preview manager fills and asks. Its operations are
// called on the interface thread.
class TIRVANEUTIL_EXPORT IPreviewSimpleSource
{
public:
    // One preview frame of a file.
    struct CacheItem
    {
        CacheItem(const QString& idData, const ioPath& path, const SP<Proc::IDataVideo>& frame)
            : idData(idData), path(path), frame(frame)
        {
        }

        // The display name of the file, as the requester gave it.
        QString idData;
        ioPath path;
        // Planar YUV 4:2:0 (with alpha when the picture has it), at most 160 pixels on its shorter side.
        SP<Proc::IDataVideo> frame;
    };
    using CacheItems = std::vector<CacheItem>;
    // The file's last-write time when the frame was made, and the frame.
    using CachedFrame = std::pair<std::int64_t, SP<Proc::IDataVideo>>;

    virtual ~IPreviewSimpleSource() = default;
    virtual void AddPreviewCache(const CacheItems& items) const = 0;
    // The frames kept for the paths (none for a path the store does not know).
    virtual std::vector<CachedFrame> GetPreviewCache(const std::vector<ioPath>& paths) const = 0;
    virtual void DeletePreviewCache(const std::vector<ioPath>& paths) const = 0;
};

}  // namespace RudidUtil
}  // namespace Zelbor

#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QMetaType>
#include <QPixmap>

#include <cstdint>

namespace Zelbor {
namespace RudidUtil {

// One thumbnail of a view that asks the preview manager for a picture of a file. Every call reaches it on
// the interface thread.
class TIRVANEUTIL_EXPORT IPreviewRequester
{
public:
    // What a delivered pixmap is.
    enum Mode
    {
        // An interim picture from the preview embedded in the file (empty when that preview did not
        // decode); a final picture follows.
        Preliminary = 0,
        // A picture from the full decode of the file.
        Final = 1,
        // A picture from the manager's memory cache.
        Cached = 2,
        // The file is missing or did not decode; the pixmap is empty.
        Failed = 3,
    };

    virtual ~IPreviewRequester() = default;
    // The requester's id, unique in the process.
    virtual std::uint64_t GetId() const = 0;
    // Delivers a picture of exactly the requested size, or an empty one.
    virtual void SetPixmap(Mode mode, const QPixmap& pixmap) = 0;
    // Whether a picture from the cache is to be followed by a fresh decode.
    virtual bool NonCachedRequired() const = 0;
};

}  // namespace RudidUtil
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::RudidUtil::IPreviewRequester*)

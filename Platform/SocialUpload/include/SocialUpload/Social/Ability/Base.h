#pragma once

#include <SocialUpload/SocialUploadExport.h>

#include <SocialUpload/Social/RequestResult.h>

#include <QUrl>
#include <QtGlobal>

#include <functional>

namespace Zelbor {
namespace Social {
namespace Ability {

// What every ability of a protocol shares. Requests return their id at once and answer once, later,
// through their callback on the thread that owns the protocol (the interface thread); never from
// inside the call that started them.
class SOCIALUPLOAD_EXPORT Base
{
public:
    // The answer of requests whose payload is an address.
    using UrlCallback = std::function<void(qint64 id, RequestResult result, const QUrl& url)>;

    virtual ~Base();

    // Drops the request: its callback is never called, not even when its answer is already on its way,
    // and nothing waits for it. Unknown or finished ids are ignored.
    virtual void CancelRequest(qint64 id) = 0;
};

}  // namespace Ability
}  // namespace Social
}  // namespace Zelbor

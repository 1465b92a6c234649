#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/PreviewRequester/IPreviewRequester.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QString>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {

class PreviewRequesterImpl;

// The base of the thumbnails that ask the preview manager for pictures over the bus. The concrete
// requester implements SetPixmap. A requester withdraws its request when it is destroyed.
class TIRVANEUTIL_EXPORT PreviewRequester : public virtual RudidUtil::IPreviewRequester
{
public:
    PreviewRequester();
    ~PreviewRequester() override;
    PreviewRequester(const PreviewRequester&) = delete;
    PreviewRequester& operator=(const PreviewRequester&) = delete;

    std::uint64_t GetId() const override;
    bool NonCachedRequired() const override;

    // Asks for a picture of the file of width by height pixels; ignored while a request is pending.
    void RegisterPreviewRequest(const QString& idData, const ioPath& path, int width, int height);
    // Withdraws the pending request.
    void UnregisterPreviewRequest();

private:
    PreviewRequesterImpl* m_impl;
    std::uint64_t m_id;
};

}  // namespace Tirvane
}  // namespace Zelbor

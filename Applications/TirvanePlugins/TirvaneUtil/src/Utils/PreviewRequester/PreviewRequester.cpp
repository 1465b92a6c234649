/*
 * Turns preview calls into signals of an owned emitter object, so a requester needs no direct link
 * to whatever serves it. The id is drawn once at construction and stays the same for the object's
 * life.
 */
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequester.h>

#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequesterImpl.h>

namespace Zelbor {
namespace Tirvane {

PreviewRequester::PreviewRequester()
    : m_impl(new PreviewRequesterImpl()), m_id(static_cast<std::uint64_t>(GenerateRequestId()))
{
}

PreviewRequester::~PreviewRequester()
{
    // The withdrawal must go out before the delete, as the emitter sends it.
    emit m_impl->unregisterPreviewRequest(this);
    delete m_impl;
}

std::uint64_t PreviewRequester::GetId() const
{
    return m_id;
}

bool PreviewRequester::NonCachedRequired() const
{
    return false;
}

void PreviewRequester::RegisterPreviewRequest(const QString& idData, const ioPath& path, int width,
                                              int height)
{
    emit m_impl->registerPreviewRequest(this, idData, path, width, height);
}

void PreviewRequester::UnregisterPreviewRequest()
{
    emit m_impl->unregisterPreviewRequest(this);
}

}  // namespace Tirvane
}  // namespace Zelbor

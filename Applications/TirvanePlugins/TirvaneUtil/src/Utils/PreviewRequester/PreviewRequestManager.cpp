/*
 * Connects preview requests sent over the ObjectsConnector bus to the cache implementation.
 * Requesters register and unregister through bus messages, which arrive at the two slots, while
 * the owner uses the ICache interface from Create to clean up or reset. All the work is passed on
 * to Impl.
 */
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>

#include "PreviewRequestManagerImpl.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {

std::unique_ptr<RudidUtil::ICache> PreviewRequestManager::Create(
    const std::shared_ptr<RudidUtil::IPreviewSimpleSource>& source)
{
    return std::make_unique<PreviewRequestManager>(source);
}

// Impl is built before the receivers are registered, so a request that arrives at once finds it
// ready.
PreviewRequestManager::PreviewRequestManager(const std::shared_ptr<RudidUtil::IPreviewSimpleSource>& source)
    : m_impl(std::make_unique<Impl>(this, source))
{
    using namespace TirvaneInt;
    // SLOT turns the signature into text that is matched at run time, so a change to the slot's
    // parameters must be repeated here; the compiler won't notice a mismatch.
    Util::ObjectsConnector::registerReceiver(
        IObjectsConnectorID::REGISTER_PREVIEW_REQUEST, this,
        SLOT(OnRegisterRequest(RudidUtil::IPreviewRequester*, const QString&, const ioPath&, int, int)),
        false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::UNREGISTER_PREVIEW_REQUEST, this,
                                             SLOT(OnUnregisterRequest(RudidUtil::IPreviewRequester*)), false);
}

// Defined here, where Impl is a complete type, as its unique_ptr needs to delete it.
PreviewRequestManager::~PreviewRequestManager() = default;

void PreviewRequestManager::CleanupCache(const std::vector<ioPath>& paths)
{
    m_impl->CleanupCache(paths);
}

void PreviewRequestManager::Reset()
{
    m_impl->Reset();
}

void PreviewRequestManager::OnRegisterRequest(RudidUtil::IPreviewRequester* requester, const QString& idData,
                                              const ioPath& path, int width, int height)
{
    m_impl->RegisterRequest(requester, idData, path, width, height);
}

void PreviewRequestManager::OnUnregisterRequest(RudidUtil::IPreviewRequester* requester)
{
    m_impl->UnregisterRequest(requester);
}

}  // namespace Tirvane
}  // namespace Zelbor

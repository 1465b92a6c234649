/*
 * Ties one listener and one statistics handler to the current document, moving both when Join is
 * given another. The document is held weakly, so the binding does not keep it alive.
 */
#include <TirvaneUtil/Workspace/DocumentBinding.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

namespace Zelbor {
namespace Tirvane {

DocumentBinding::DocumentBinding(DovizIded::IDrawerEventHandler& listener, StatisticsHandlers& handlers)
    : m_listener(listener), m_handlers(handlers)
{
}

void DocumentBinding::Leave()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_document.lock())
        document->UnregisterDrawerEventHandler(&m_listener);
    m_document.reset();
}

void DocumentBinding::Join(const std::shared_ptr<IWorkspaceController>& document)
{
    Leave();
    DovizIded::IStatisticsEventHandler* statistics =
        document ? document->GetStatisticsEventHandler() : nullptr;
    // Leave does not touch the statistics handler; it is removed here, when the next document has
    // a different one or there is no document.
    if (m_statistics && m_statistics != statistics)
        m_handlers.UnregisterEventHandler(m_statistics);
    m_statistics = statistics;
    if (!document)
        return;
    document->RegisterDrawerEventHandler(&m_listener);
    m_document = document;
    m_handlers.RegisterEventHandler(statistics);
}

}  // namespace Tirvane
}  // namespace Zelbor

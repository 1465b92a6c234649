#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// A panel's tie to the document it works on: the panel hears the document's drawer events, and the
// document's statistics handler is among the panel's own handlers, for as long as that document is the
// panel's. A closed document's handler goes with it.
class TIRVANEUTIL_EXPORT DocumentBinding
{
public:
    using StatisticsHandlers =
        Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>;

    // Both belong to the panel and outlive the binding.
    DocumentBinding(DovizIded::IDrawerEventHandler& listener, StatisticsHandlers& handlers);
    DocumentBinding(const DocumentBinding&) = delete;
    DocumentBinding& operator=(const DocumentBinding&) = delete;

    // The listener no longer hears the document it was bound to (nothing when there is none, or when it
    // is gone).
    void Leave();
    // Leaves the document bound before. The statistics handler of that document leaves the panel's handlers
    // unless the new document brings the same one; with a document, the listener hears it and its handler
    // joins the panel's handlers (once).
    void Join(const std::shared_ptr<IWorkspaceController>& document);

    // The document bound, while it lives.
    std::shared_ptr<IWorkspaceController> Document() const { return m_document.lock(); }

private:
    DovizIded::IDrawerEventHandler& m_listener;
    StatisticsHandlers& m_handlers;
    std::weak_ptr<IWorkspaceController> m_document;
    DovizIded::IStatisticsEventHandler* m_statistics = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor

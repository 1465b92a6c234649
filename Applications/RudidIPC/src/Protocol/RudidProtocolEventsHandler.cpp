/*
 * Empty defaults let a handler override just the notifications it needs; OnOpenFile has no default
 * and must be implemented.
 */
#include <RudidIPC/Protocol/RudidProtocolEventsHandler.h>

namespace Zelbor {
namespace RudidIPC {

RudidProtocolEventsHandler::~RudidProtocolEventsHandler() = default;

void RudidProtocolEventsHandler::OnFileOpened(const QString& /*path*/) {}

void RudidProtocolEventsHandler::OnFileSaved(const QString& /*path*/) {}

void RudidProtocolEventsHandler::OnRemoveGPSInfo(const QString& /*path*/) {}

}  // namespace RudidIPC
}  // namespace Zelbor

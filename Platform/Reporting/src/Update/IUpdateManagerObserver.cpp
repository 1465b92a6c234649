/*
 * Gives the update notifications empty default bodies, so that an observer overrides just the ones
 * it wants to hear.
 */
#include <Reporting/Update/IUpdateManagerObserver.h>

namespace Zelbor {
namespace App {

IUpdateManagerObserver::~IUpdateManagerObserver() = default;

void IUpdateManagerObserver::UpdateShowEvent(const Core::Version& current, const Core::Version& available) {}

void IUpdateManagerObserver::NoUpdateEvent(const Core::Version& current) {}

void IUpdateManagerObserver::UpdateErrorEvent() {}

void IUpdateManagerObserver::UpdateFinishedEvent() {}

}  // namespace App
}  // namespace Zelbor

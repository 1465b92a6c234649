#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/ExternalStimulus/IGateway.h>

#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace ExternalStimulus {

// The gateway: the callbacks offered, by name, and the names requested before anyone answered them.
// Callbacks run on the thread that registers or stimulates, outside the gateway's lock.
class APPFRAME_EXPORT Gateway : public IGateway
{
public:
    Gateway();
    ~Gateway() override;

    void Register(const std::string& name, const Callback& callback) override;
    bool Stimulate(const std::string& name) override;

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, Callback>> m_entries;
    std::list<std::string> m_pending;
};

}  // namespace ExternalStimulus
}  // namespace Zelbor

#pragma once

#include <AppFrame/AppFrameExport.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace ExternalStimulus {

// Named requests from outside the application (another program, a test driver) to code that offered
// to answer them.
class APPFRAME_EXPORT IGateway
{
public:
    using Callback = std::function<void()>;

    virtual ~IGateway();

    // Offers to answer the name; a request that arrived before is answered now.
    virtual void Register(const std::string& name, const Callback& callback) = 0;
    // Answers the name with every callback offered for it, in order, and returns whether there was
    // one; an unanswered name waits for its first callback.
    virtual bool Stimulate(const std::string& name) = 0;
};

}  // namespace ExternalStimulus
}  // namespace Zelbor

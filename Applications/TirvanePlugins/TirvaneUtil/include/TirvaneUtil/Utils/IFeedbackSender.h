#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

#include <functional>

namespace Zelbor {
namespace Tirvane {

// Sends a user's written feedback with the e-mail address to answer to. Returns at once; the completion
// is told later, on the interface thread, whether the feedback was delivered.
class TIRVANEUTIL_EXPORT IFeedbackSender
{
public:
    using Completion = std::function<void(bool delivered)>;

    virtual ~IFeedbackSender();
    virtual void Send(const QString& email, const QString& comment, Completion done) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor

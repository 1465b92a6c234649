#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// Sends a user's written feedback with the e-mail address to answer to. Returns at once; the result is
// not reported.
class TIRVANEUTIL_EXPORT IFeedbackSender
{
public:
    virtual ~IFeedbackSender();
    virtual void Send(const QString& email, const QString& comment) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor

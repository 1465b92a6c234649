#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// Sends a net-promoter score with the user's comment. Returns at once; the result is not reported.
class TIRVANEUTIL_EXPORT INPSSender
{
public:
    virtual ~INPSSender();
    virtual void Send(int score, const QString& comment) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor

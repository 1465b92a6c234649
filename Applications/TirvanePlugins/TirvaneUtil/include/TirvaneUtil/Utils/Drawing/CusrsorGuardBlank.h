#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QCursor;

namespace Zelbor {
namespace Tirvane {

// While it lives, replaces the application's override cursor with its own, unless there is none or it is
// the blank cursor.
class TIRVANEUTIL_EXPORT CusrsorGuardBlank
{
public:
    explicit CusrsorGuardBlank(const QCursor& cursor);
    ~CusrsorGuardBlank();

    CusrsorGuardBlank(const CusrsorGuardBlank&) = delete;
    CusrsorGuardBlank& operator=(const CusrsorGuardBlank&) = delete;

private:
    bool m_pushed = false;
};

}  // namespace Tirvane
}  // namespace Zelbor

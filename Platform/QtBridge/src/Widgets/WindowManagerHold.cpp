#include <QtBridge/Widgets/WindowManagerHold.h>

#include "XConnection.h"

#include <xcb/xcb.h>

namespace Zelbor {
namespace Util {
namespace {

// Holds of the interface thread, the only one that hides windows.
int& HoldDepth()
{
    static int depth = 0;
    return depth;
}

}  // namespace

WindowManagerHold::WindowManagerHold()
{
    if (HoldDepth()++ > 0)
        return;
    m_connection = XConnection();
    // Qt's own requests follow this one on the same connection: the server handles them under the hold.
    if (m_connection)
        xcb_grab_server(m_connection);
}

WindowManagerHold::~WindowManagerHold()
{
    --HoldDepth();
    if (!m_connection)
        return;
    xcb_ungrab_server(m_connection);
    // Sent at once: the other clients must not wait for Qt's next flush.
    xcb_flush(m_connection);
}

bool WindowManagerHold::Holds() const
{
    return m_connection != nullptr;
}

}  // namespace Util
}  // namespace Zelbor

/*
 * Puts the given cursor over a visible override cursor for the guard's lifetime; with no override
 * or a blank one it changes nothing, and the destructor pops only what was pushed.
 */
#include <TirvaneUtil/Utils/Drawing/CusrsorGuardBlank.h>

#include <QCursor>
#include <QGuiApplication>

namespace Zelbor {
namespace Tirvane {

CusrsorGuardBlank::CusrsorGuardBlank(const QCursor& cursor)
{
    const QCursor* current = QGuiApplication::overrideCursor();
    if (current && current->shape() != Qt::BlankCursor) {
        QGuiApplication::setOverrideCursor(cursor);
        m_pushed = true;
    }
}

CusrsorGuardBlank::~CusrsorGuardBlank()
{
    if (m_pushed)
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Base for handlers that by default accepts an object when hasTag() does; subclasses may narrow
 * this.
 */
#include <AppFrame/Actions/AbstractHandler.h>

namespace Zelbor {
namespace App {

AbstractHandler::AbstractHandler(QObject* parent) : QObject(parent) {}

AbstractHandler::~AbstractHandler() = default;

bool AbstractHandler::accepts(QObject* object) const
{
    return hasTag(object);
}

}  // namespace App
}  // namespace Zelbor

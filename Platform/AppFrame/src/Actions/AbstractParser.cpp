/*
 * Keeps a list of handlers and passes an object to those that accept it. Every walk goes through
 * handlers(), which returns a fresh list without null entries.
 */
#include <AppFrame/Actions/AbstractParser.h>

#include <AppFrame/Actions/AbstractHandler.h>

namespace Zelbor {
namespace App {

AbstractParser::AbstractParser(QObject* parent) : QObject(parent) {}

AbstractParser::~AbstractParser() = default;

void AbstractParser::refresh()
{
    for (AbstractHandler* handler : handlers())
        handler->update();
}

void AbstractParser::addHandler(AbstractHandler* handler)
{
    if (!handler || handlers().contains(handler))
        return;
    // A handler without a parent is adopted and destroyed with the parser; one that has a parent
    // stays with its owner.
    if (!handler->parent())
        handler->setParent(this);
    m_handlers.append(handler);
}

QList<AbstractHandler*> AbstractParser::handlers() const
{
    QList<AbstractHandler*> result;
    for (const auto& handler : m_handlers) {
        if (handler)
            result.append(handler.data());
    }
    return result;
}

QList<AbstractHandler*> AbstractParser::handlersForObject(QObject* object) const
{
    QList<AbstractHandler*> result;
    if (!object)
        return result;
    for (AbstractHandler* handler : handlers()) {
        if (handler->accepts(object))
            result.append(handler);
    }
    return result;
}

void AbstractParser::handleObject(QObject* object)
{
    // The accepting handlers are collected before the first one runs; a null object yields none.
    for (AbstractHandler* handler : handlersForObject(object))
        handler->handle(object);
}

}  // namespace App
}  // namespace Zelbor

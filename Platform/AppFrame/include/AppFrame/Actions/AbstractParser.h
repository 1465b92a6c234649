#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QList>
#include <QObject>
#include <QPointer>

namespace Zelbor {
namespace App {

class AbstractHandler;

// Hands tagged objects to the handlers that apply to them, in the order the handlers were added.
class APPFRAME_EXPORT AbstractParser : public QObject
{
    Q_OBJECT

public:
    explicit AbstractParser(QObject* parent = nullptr);
    ~AbstractParser() override;

    // Has every handler apply its tags again.
    virtual void refresh();
    // Adds a handler once; a handler without a Qt parent gets the parser as its parent.
    virtual void addHandler(AbstractHandler* handler);
    virtual QList<AbstractHandler*> handlers() const;

    // The handlers that apply to the object, in order.
    QList<AbstractHandler*> handlersForObject(QObject* object) const;

protected:
    // Hands the object to every handler that applies to it.
    void handleObject(QObject* object);

private:
    QList<QPointer<AbstractHandler>> m_handlers;
};

}  // namespace App
}  // namespace Zelbor

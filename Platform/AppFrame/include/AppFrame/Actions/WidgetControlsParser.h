#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/AbstractParser.h>
#include <AppFrame/AppFrameExport.h>

#include <QList>
#include <QWidget>

namespace Zelbor {
namespace App {

// Hands the controls inside a widget to the handlers.
class APPFRAME_EXPORT WidgetControlsParser : public AbstractParser
{
    Q_OBJECT

public:
    explicit WidgetControlsParser(QObject* parent = nullptr);
    ~WidgetControlsParser() override;

    // Every descendant of the root of type T (the root itself excepted), in the order findChildren
    // gives them.
    template <class T>
    void parse(QWidget* root)
    {
        if (!root)
            return;
        const QList<T*> controls = root->findChildren<T*>();
        for (T* control : controls)
            parseControl<T>(control);
    }

    // The widget, when it is a T, to each handler that applies to it.
    template <class T>
    void parseControl(QWidget* widget)
    {
        T* control = qobject_cast<T*>(widget);
        if (!control)
            return;
        for (AbstractHandler* handler : handlersForObject(control))
            handler->handle(control);
    }
};

}  // namespace App
}  // namespace Zelbor

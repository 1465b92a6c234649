#pragma once

#include <AppFrame/Actions/TagsProvider.h>
#include <AppFrame/AppFrameExport.h>

#include <QObject>

namespace Zelbor {
namespace App {

// Applies what the tags of an object ask for. A handler may be handed the same object again; it then
// applies its tags again.
class APPFRAME_EXPORT AbstractHandler : public QObject, public virtual TagsProvider
{
    Q_OBJECT

public:
    explicit AbstractHandler(QObject* parent = nullptr);
    ~AbstractHandler() override;

    virtual void handle(QObject* object) = 0;
    // Applies the tags of every object handled so far again.
    virtual void update() = 0;
    // Whether the handler applies to the object; by default, when the object carries one of its tags.
    virtual bool accepts(QObject* object) const;
};

}  // namespace App
}  // namespace Zelbor

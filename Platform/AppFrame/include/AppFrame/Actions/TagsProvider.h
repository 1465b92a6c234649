#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QList>
#include <QString>

class QObject;

namespace Zelbor {
namespace App {

// The names of the tags (dynamic properties) a handler reads.
class APPFRAME_EXPORT TagsProvider
{
public:
    virtual ~TagsProvider();

    const QList<QString>& tags() const { return m_tags; }
    // Whether the object carries one of the tags.
    bool hasTag(const QObject* object) const;

protected:
    QList<QString> m_tags;
};

}  // namespace App
}  // namespace Zelbor

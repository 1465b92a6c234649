/*
 * Checks whether an object has at least one property named in m_tags; a property set to an empty
 * string still counts.
 */
#include <AppFrame/Actions/TagsProvider.h>

#include <QObject>
#include <QVariant>

namespace Zelbor {
namespace App {

TagsProvider::~TagsProvider() = default;

bool TagsProvider::hasTag(const QObject* object) const
{
    if (!object)
        return false;
    for (const QString& tag : m_tags) {
        if (object->property(tag.toUtf8().constData()).isValid())
            return true;
    }
    return false;
}

}  // namespace App
}  // namespace Zelbor

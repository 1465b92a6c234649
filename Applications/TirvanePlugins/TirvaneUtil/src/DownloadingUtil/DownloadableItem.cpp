/*
 * Joins an item's folder, name and extension into one path.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>

#include <QDir>
#include <QRegularExpression>

namespace Zelbor {
namespace Tirvane {

QString DownloadableItem::ToString(bool local) const
{
    QString suffix = extension;
    if (local) {
        static const QRegularExpression DOT(QStringLiteral("\\."));
        // "json.zip" becomes "json"; an extension without a dot stays whole.
        suffix = extension.split(DOT).first();
    }
    return folder + QDir::separator() + name + QLatin1Char('.') + suffix;
}

}  // namespace Tirvane
}  // namespace Zelbor

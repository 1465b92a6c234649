/*
 * Decides which addresses may be opened and hands those to the desktop: http and https need a
 * host, mailto needs a path, and other schemes are refused.
 */
#include <AppFrame/Links/UrlOpener.h>

#include <glog/logging.h>

#include <QDesktopServices>

namespace Zelbor {
namespace App {

bool IsOpenableUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mailto address has no host; its recipient stands in the path.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool OpenUrlOnDesktop(const QUrl& url)
{
    if (!IsOpenableUrl(url)) {
        LOG(WARNING) << "Refused to open the address \"" << url.toString().toStdString() << "\"";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

}  // namespace App
}  // namespace Zelbor

#pragma once

#include <ImageQt/Clipboard/IClipboardUser.h>
#include <ImageQt/ImageQtExport.h>

#include <QMetaObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>

class QObject;

namespace Zelbor {
namespace Util {
class ImageUtils;
}  // namespace Util

namespace RudidUtil {

// The system clipboard as the editor uses it: pictures go as image data, serialized scene items as
// text of SCENE_ITEMS_MIME_TYPE. What the editor puts there is marked with the user's product id and
// version; scene items are read back only under the same mark. Interface thread only; the answers
// reach the user synchronously.

IMAGEQT_EXPORT extern const QString SCENE_ITEMS_MIME_TYPE;      // "application/x-glimmora-scene-items"
IMAGEQT_EXPORT extern const QString PRODUCT_ID_MIME_TYPE;       // "application/x-glimmora-product-id"
IMAGEQT_EXPORT extern const QString PRODUCT_VERSION_MIME_TYPE;  // "application/x-glimmora-product-version"

// Puts the picture on the clipboard. The second picture, when not null, is an opaque rendition offered
// as "image/jpeg" to readers that take no transparency (and the picture itself when the first is null).
// Two null pictures change nothing.
IMAGEQT_EXPORT void CopyToClipboard(IClipboardUser& user, const QPixmap& pixmap, const QPixmap& opaquePixmap);
// Puts serialized scene items on the clipboard (its bytes are kept as they are).
IMAGEQT_EXPORT void CopyToClipboard(IClipboardUser& user, const std::string& sceneItems);

// Reports through ClipboardHasData what the clipboard holds: scene items of the user's product, a
// picture (image data), or nothing usable.
IMAGEQT_EXPORT void CheckClipboardHasData(IClipboardUser& user);
// Hands the clipboard's content to SetSceneItems or SetImage; reports ClipboardNoData through
// ClipboardHasData when there is nothing usable. imageUtils is the caller's frame converter; the
// picture goes as the clipboard holds it, so it is not used.
IMAGEQT_EXPORT void GetClipboardData(IClipboardUser& user, const Util::ImageUtils& imageUtils);

// Calls the handler after every change of the clipboard's content, until the connection is broken or
// the context object (when given) is destroyed.
IMAGEQT_EXPORT QMetaObject::Connection SubscribeOnClipboardDataChanged(const std::function<void()>& handler,
                                                                       QObject* context = nullptr);

}  // namespace RudidUtil
}  // namespace Zelbor

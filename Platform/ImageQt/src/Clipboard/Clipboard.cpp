/*
 * Carries content between Qt's system clipboard and an IClipboardUser, keeping no state between
 * calls. Both copy functions fill a fresh, marked QMimeData and hand it over in a single call, so
 * readers see the marks and the content together. The check and the fetch classify the clipboard
 * through the same Kind function, so they agree as long as the content does not change in between.
 */
#include <ImageQt/Clipboard/Clipboard.h>

#include <glog/logging.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <memory>

namespace Zelbor {
namespace RudidUtil {

const QString SCENE_ITEMS_MIME_TYPE = QStringLiteral("application/x-glimmora-scene-items");
const QString PRODUCT_ID_MIME_TYPE = QStringLiteral("application/x-glimmora-product-id");
const QString PRODUCT_VERSION_MIME_TYPE = QStringLiteral("application/x-glimmora-product-version");

namespace {

const QString JPEG_MIME_TYPE = QStringLiteral("image/jpeg");
constexpr int OPAQUE_JPEG_QUALITY = 95;

// Null without an application object; the callers test for it and give up quietly, since the error
// is logged here.
QClipboard* SystemClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    LOG_IF(ERROR, clipboard == nullptr) << "No clipboard without an application object";
    return clipboard;
}

std::unique_ptr<QMimeData> MarkedData(const IClipboardUser& user)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(PRODUCT_ID_MIME_TYPE, user.GetProductId().toUtf8());
    data->setData(PRODUCT_VERSION_MIME_TYPE, user.GetProductVersion().toUtf8());
    return data;
}

// Compares the UTF-8 bytes exactly, so items marked with version "2.0" are refused by a user of
// version "2.1". The presence test matters because absent data reads as an empty array, which
// would equal an empty product id.
bool IsMarkedBy(const QMimeData& data, const IClipboardUser& user)
{
    return data.hasFormat(PRODUCT_ID_MIME_TYPE) &&
           data.data(PRODUCT_ID_MIME_TYPE) == user.GetProductId().toUtf8() &&
           data.data(PRODUCT_VERSION_MIME_TYPE) == user.GetProductVersion().toUtf8();
}

// Scene items are tested first, so they win when the data also holds a picture. Items under
// another mark fall through to the picture test.
ClipboardDataType Kind(const QMimeData* data, const IClipboardUser& user)
{
    if (data == nullptr)
        return ClipboardNoData;
    if (data->hasFormat(SCENE_ITEMS_MIME_TYPE) && IsMarkedBy(*data, user))
        return ClipboardSceneItems;
    if (data->hasImage())
        return ClipboardImage;
    return ClipboardNoData;
}

// The result belongs to the clipboard and may go away when its content changes, so use it at once
// and don't keep it.
const QMimeData* ClipboardData()
{
    QClipboard* clipboard = SystemClipboard();
    return clipboard != nullptr ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

}  // namespace

void CopyToClipboard(IClipboardUser& user, const QPixmap& pixmap, const QPixmap& opaquePixmap)
{
    const QPixmap& picture = pixmap.isNull() ? opaquePixmap : pixmap;
    QClipboard* clipboard = SystemClipboard();
    if (picture.isNull() || clipboard == nullptr)
        return;
    std::unique_ptr<QMimeData> data = MarkedData(user);
    data->setImageData(picture.toImage());
    if (!opaquePixmap.isNull()) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding only leaves out the JPEG entry; the picture itself is still copied.
        if (opaquePixmap.save(&buffer, "JPEG", OPAQUE_JPEG_QUALITY))
            data->setData(JPEG_MIME_TYPE, jpeg);
    }
    // The clipboard takes ownership, hence the release.
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
}

void CopyToClipboard(IClipboardUser& user, const std::string& sceneItems)
{
    QClipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr)
        return;
    std::unique_ptr<QMimeData> data = MarkedData(user);
    // Built from pointer and length, so zero bytes inside the items don't cut them short.
    data->setData(SCENE_ITEMS_MIME_TYPE, QByteArray(sceneItems.data(), static_cast<int>(sceneItems.size())));
    clipboard->setMimeData(data.release(), QClipboard::Clipboard);
}

void CheckClipboardHasData(IClipboardUser& user)
{
    user.ClipboardHasData(Kind(ClipboardData(), user));
}

void GetClipboardData(IClipboardUser& user, const Util::ImageUtils& /*imageUtils*/)
{
    const QMimeData* data = ClipboardData();
    // Kind answers ClipboardNoData for null data, so the two cases that read from data can rely on
    // the pointer.
    switch (Kind(data, user)) {
        case ClipboardSceneItems:
            user.SetSceneItems(data->data(SCENE_ITEMS_MIME_TYPE).toStdString());
            return;
        case ClipboardImage: {
            const QImage image = qvariant_cast<QImage>(data->imageData());
            // The clipboard can announce a picture that doesn't convert to a QImage; that ends in
            // the ClipboardNoData report below.
            if (!image.isNull()) {
                user.SetImage(QPixmap::fromImage(image));
                return;
            }
            break;
        }
        case ClipboardNoData:
            break;
    }
    user.ClipboardHasData(ClipboardNoData);
}

QMetaObject::Connection SubscribeOnClipboardDataChanged(const std::function<void()>& handler,
                                                        QObject* context)
{
    QClipboard* clipboard = SystemClipboard();
    // The default connection returned here tests as false, which tells the caller that nothing was
    // subscribed.
    if (clipboard == nullptr || !handler)
        return QMetaObject::Connection();
    // Without a context the clipboard stands in for it, so the connection then lasts until it is
    // broken or the clipboard goes.
    return QObject::connect(clipboard, &QClipboard::dataChanged, context != nullptr ? context : clipboard,
                            handler);
}

}  // namespace RudidUtil
}  // namespace Zelbor

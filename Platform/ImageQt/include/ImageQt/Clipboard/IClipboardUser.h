#pragma once

#include <ImageQt/ImageQtExport.h>

#include <QPixmap>
#include <QString>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// What the clipboard holds, as far as the editor is concerned.
enum ClipboardDataType : int
{
    ClipboardNoData = 0,
    ClipboardImage = 1,
    ClipboardSceneItems = 2,
};

// The party the clipboard helpers answer: they report what the clipboard holds and hand over its
// content through these calls, and mark what they put there with the product's id and version.
class IMAGEQT_EXPORT IClipboardUser
{
public:
    virtual void ClipboardHasData(ClipboardDataType type) = 0;
    virtual void SetImage(const QPixmap& image) = 0;
    virtual void SetSceneItems(const std::string& items) = 0;
    virtual QString GetProductVersion() const = 0;
    virtual QString GetProductId() const = 0;
    virtual ~IClipboardUser();
};

}  // namespace RudidUtil
}  // namespace Zelbor

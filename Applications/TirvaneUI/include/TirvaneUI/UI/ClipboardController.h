#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QObject>

#include <memory>
#include <string>

namespace Zelbor {
namespace RudidUtil {
class IClipboardUser;
}  // namespace RudidUtil
namespace Util {
class ImageUtils;
}  // namespace Util

namespace Tirvane {

// Between the editing window's copy and paste actions and the system clipboard: frames become pictures
// before they go there. Keeps no state between calls; the answers reach the user synchronously.
// Interface thread only.
class TIRVANEUI_EXPORT ClipboardController : public QObject
{
    Q_OBJECT

public:
    ClipboardController();
    ~ClipboardController() override;

    // Puts a copy of the frame on the clipboard as a picture; a null frame changes nothing.
    void SendToClipboard(RudidUtil::IClipboardUser& user, const SP<const Proc::IDataVideo>& frame);
    // Puts serialized scene items on the clipboard.
    void SendToClipboard(RudidUtil::IClipboardUser& user, const std::string& sceneItems);
    // The answer comes through the user's ClipboardHasData.
    void CheckClipboardHasDataRequest(RudidUtil::IClipboardUser& user) const;
    // The content comes through the user's SetImage or SetSceneItems.
    void ReceiveImageFromClipboardRequest(RudidUtil::IClipboardUser& user) const;

private:
    std::unique_ptr<Util::ImageUtils> m_imageUtils;
};

}  // namespace Tirvane
}  // namespace Zelbor

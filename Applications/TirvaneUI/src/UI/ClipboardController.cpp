/*
 * Passes clipboard work on to the shared clipboard functions, giving them the user object that
 * takes part in the exchange and, for frames, converting to a pixmap first.
 */
#include <TirvaneUI/UI/ClipboardController.h>

#include <ImageQt/Clipboard/Clipboard.h>
#include <ImageQt/Images/ImageUtils.h>

#include <QPixmap>

namespace Zelbor {
namespace Tirvane {

ClipboardController::ClipboardController() : m_imageUtils(std::make_unique<Util::ImageUtils>()) {}

ClipboardController::~ClipboardController() = default;

void ClipboardController::SendToClipboard(RudidUtil::IClipboardUser& user,
                                          const SP<const Proc::IDataVideo>& frame)
{
    // A null frame is ignored, and the clipboard keeps what it has.
    if (!frame)
        return;
    // The pixmap is made from a clone taken with CopyData, not from the caller's frame itself.
    const SP<const Proc::IDataVideo> copy = frame->Clone(Proc::IDataVideo::CopyData);
    RudidUtil::CopyToClipboard(user, m_imageUtils->FrameToPixmap(copy), QPixmap());
}

void ClipboardController::SendToClipboard(RudidUtil::IClipboardUser& user, const std::string& sceneItems)
{
    RudidUtil::CopyToClipboard(user, sceneItems);
}

void ClipboardController::CheckClipboardHasDataRequest(RudidUtil::IClipboardUser& user) const
{
    RudidUtil::CheckClipboardHasData(user);
}

void ClipboardController::ReceiveImageFromClipboardRequest(RudidUtil::IClipboardUser& user) const
{
    RudidUtil::GetClipboardData(user, *m_imageUtils);
}

}  // namespace Tirvane
}  // namespace Zelbor

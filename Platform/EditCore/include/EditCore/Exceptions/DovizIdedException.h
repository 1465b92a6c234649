#pragma once

#include <EditCore/EditCoreExport.h>

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace DovizIded {

// Error codes of the editing core, carried by TagDovizIdedErrorCode. The error dialog has a text for
// each; 14 is not used.
enum DovizIdedError : int
{
    TooSmallSelection = 1,
    TooLargeSelection = 2,
    IncorrectSizeSelection = 3,
    // The temporary folder is unusable; the user is offered to choose another one.
    TempFolderErrorWithDialog = 4,
    TempFolderErrorSimple = 5,
    EffectOutOfMemory = 6,
    CropSettingsIncomplete = 7,
    CropSettingsOutOfRange = 8,
    NotEnoughMemory = 9,
    OpenFileError = 10,
    PermissionDenied = 11,
    LowDiskSpace = 12,
    CannotSaveFile = 13,
    DownloadFileError = 15,
    ConnectionLost = 16,
    TimeoutExpired = 17,
    FrameTooSmall = 18,
};

// How prominently an error is shown: the levels of the alert box.
enum MessageLevelID : int
{
    MessageLevelInformation = 0,
    MessageLevelError = 1,
    MessageLevelQuestion = 2,
};

using TagDovizIdedErrorCode = boost::error_info<struct TagDovizIdedErrorCodeTag, DovizIdedError>;
using TagLevelID = boost::error_info<struct TagLevelIDTag, MessageLevelID>;

// Failures of the editing core. Thrown with BOOST_THROW_EXCEPTION(AddStack(...)); an error code and a
// level are attached with the tags above.
ZELBOR_DECLARE_EXCEPTION(EDITCORE_EXPORT, DovizIdedException, Zelbor::Exception);

}  // namespace DovizIded
}  // namespace Zelbor

/*
 * Turns an exception into a text that can be shown to the user. Four tables pair error codes with
 * fixed texts. GetExceptionUserDescription tries them one after another through Lookup, then falls
 * back to the description attached to the exception, and last to the unknown error text. Texts are
 * handed out by reference and untranslated, so translating them and filling in any %1 are left to
 * the caller. IsExceptionOwnDescription relies on these references, because it tells the
 * exception's own text from a table text by address.
 */
#include <TirvaneUtil/UI/ExceptionUserDescription.h>

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/ImageFxErrors.h>
#include <BaseRuntime/Exceptions/NeuralErrors.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <boost/exception/get_error_info.hpp>

#include <QtGlobal>

#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace ExceptionTexts {

// The texts are marked for the translation context "Exception".
const std::string UNKNOWN_ERROR = QT_TRANSLATE_NOOP("Exception", "Unknown error");
// This one string serves two tables and GetNotEnoughMemoryUserDescription, so all three give back
// the same object.
const std::string NOT_ENOUGH_MEMORY = QT_TRANSLATE_NOOP("Exception", "Not enough memory");
const std::string HAS_MINOR_UPDATE =
    QT_TRANSLATE_NOOP("Exception", "An error has occurred. Please download the new version of the program.");
const std::string TargetAreaBeyondFrame = QT_TRANSLATE_NOOP("Exception", "Target area beyond the frame");
const std::string SourceFrameTooSmall = QT_TRANSLATE_NOOP("Exception", "Source image too small");
const std::string NotEnoughMemoryForFilter = QT_TRANSLATE_NOOP("Exception", "Not enough memory for filter");
const std::string TooSmallSelection = QT_TRANSLATE_NOOP("Exception", "Please select an object or area.");
const std::string TooLargeSelection =
    QT_TRANSLATE_NOOP("Exception", "The selected area is too large to erase.");
const std::string IncorrectSizeSelection = QT_TRANSLATE_NOOP("Exception", "The selection has wrong size.");
const std::string TempFolderErrorWithDialog = QT_TRANSLATE_NOOP(
    "Exception", "The folder containing temporary data is unavailable.\nPlease restart the program.");
const std::string TempFolderErrorSimple = QT_TRANSLATE_NOOP(
    "Exception", "The folder containing temporary data is unavailable.\nClean the temporary folder.");
const std::string EffectOutOfMemory = QT_TRANSLATE_NOOP(
    "Exception",
    "Your computer doesn't have enough free memory to delete this object. Try the following:\n\n * Use a "
    "smaller selection size\n * Use lower variation\n * Resize the picture and try deleting the object on\n "
    "* Close programs you aren't using to free more memory.");
const std::string CropSettingsIncomplete = QT_TRANSLATE_NOOP("Exception", "Crop settings incomplete.");
const std::string CropSettingsOutOfRange = QT_TRANSLATE_NOOP("Exception", "Crop selection out of range.");
// The text carries markup and a %1 for the file name. Both pass through this code unchanged, so
// the caller needs to fill the placeholder and show the result as rich text.
const std::string OpenFileError = QT_TRANSLATE_NOOP(
    "Exception",
    "<b>Could not open the file '%1'.</b><br>The image is corrupted or in an unsupported file format.");
const std::string PermissionDenied = QT_TRANSLATE_NOOP("Exception", "Permission denied");
const std::string LowDiskSpace = QT_TRANSLATE_NOOP("Exception", "Low disk space");
const std::string FrameTooSmall =
    QT_TRANSLATE_NOOP("Exception", "Image size is too small to apply the effect");
const std::string DownloadFileError = QT_TRANSLATE_NOOP(
    "Exception",
    "Could not upload the image '%1'. Please try again. If this error persists, save the image and open it "
    "manually.");
const std::string ConnectionLost =
    QT_TRANSLATE_NOOP("Exception", "No internet connection. Check it and try again.");
const std::string TimeoutExpired =
    QT_TRANSLATE_NOOP("Exception", "The time has expired while downloading the image '%1'.");
const std::string CannotSaveFile =
    QT_TRANSLATE_NOOP("Exception", "Unable to write file to folder %1 Check available disk space.");
const std::string WierdInpaintSelection = QT_TRANSLATE_NOOP("Exception", "Unlucky selection, try another");
// This text and the next are used for image effect errors and for neural errors alike, so a change
// of wording shows up in both cases.
const std::string NNModelFileNotFound = QT_TRANSLATE_NOOP(
    "Exception",
    "Downloadable resource file not found. Check your internet connection, restart program and try again");
const std::string NNModelFileCorrupted = QT_TRANSLATE_NOOP(
    "Exception",
    "Downloadable resource file corrupted. Check your internet connection, restart program and try again");

// An entry holds a pointer to the text, not a copy. Lookup can therefore use null for "no text",
// and callers get a reference to a string that lives as long as the program.
template <class Code>
using Table = std::pair<Code, const std::string*>;

const Table<Proc::TranscodingErrors> g_procErrorMessages[] = {
    {Proc::TargetAreaBeyondFrame, &TargetAreaBeyondFrame},
    {Proc::SourceFrameTooSmall, &SourceFrameTooSmall},
    {Proc::NotEnoughMemory, &NOT_ENOUGH_MEMORY},
    {Proc::NotEnoughMemoryForFilter, &NotEnoughMemoryForFilter},
};

// A code without a row here is not an error: the search moves on to the later tables and the
// attached description. A new code needs a row only if it should have a fixed text.
const Table<DovizIded::DovizIdedError> g_dovizIdedErrorMessages[] = {
    {DovizIded::TooSmallSelection, &TooSmallSelection},
    {DovizIded::TooLargeSelection, &TooLargeSelection},
    {DovizIded::IncorrectSizeSelection, &IncorrectSizeSelection},
    {DovizIded::TempFolderErrorWithDialog, &TempFolderErrorWithDialog},
    {DovizIded::TempFolderErrorSimple, &TempFolderErrorSimple},
    {DovizIded::EffectOutOfMemory, &EffectOutOfMemory},
    {DovizIded::CropSettingsIncomplete, &CropSettingsIncomplete},
    {DovizIded::CropSettingsOutOfRange, &CropSettingsOutOfRange},
    {DovizIded::NotEnoughMemory, &NOT_ENOUGH_MEMORY},
    {DovizIded::OpenFileError, &OpenFileError},
    {DovizIded::PermissionDenied, &PermissionDenied},
    {DovizIded::LowDiskSpace, &LowDiskSpace},
    {DovizIded::CannotSaveFile, &CannotSaveFile},
    {DovizIded::DownloadFileError, &DownloadFileError},
    {DovizIded::ConnectionLost, &ConnectionLost},
    {DovizIded::TimeoutExpired, &TimeoutExpired},
    {DovizIded::FrameTooSmall, &FrameTooSmall},
};

const Table<Proc::ImageFxError> g_imageFxErrorMessages[] = {
    {Proc::WierdInpaintSelection, &WierdInpaintSelection},
    {Proc::NNModelFileNotFound, &NNModelFileNotFound},
    {Proc::NNModelFileCorrupted, &NNModelFileCorrupted},
};

const Table<Proc::Neural::NeuralError> g_neuralErrorMessages[] = {
    {Proc::Neural::ModelFileNotFound, &NNModelFileNotFound},
    {Proc::Neural::ModelFileCorrupted, &NNModelFileCorrupted},
};

// The text of the tag's code in the table, null when the exception has no such item or the code no
// text.
template <class Tag, class Code, std::size_t N>
const std::string* Lookup(const Exception& exception, const Table<Code> (&table)[N])
{
    // The tag has to be named in the call, while the code type and the table length are deduced
    // from the table. The result points into the exception, and is null when nothing was attached
    // under this tag.
    const auto* code = boost::get_error_info<Tag>(exception);
    if (!code)
        return nullptr;
    for (const Table<Code>& entry : table) {
        // The first row with the code wins, so a second row for the same code would have no
        // effect.
        if (entry.first == *code)
            return entry.second;
    }
    return nullptr;
}

}  // namespace ExceptionTexts

// The order of the steps sets the priority when an exception carries several items. With a listed
// transcoding code and a description, the code's text is returned; with an unlisted code and a
// description, the description is. A description returned here belongs to the exception, so the
// reference must not be used after the exception is gone.
const std::string& GetExceptionUserDescription(const Exception& exception, bool& unknownError)
{
    using namespace ExceptionTexts;
    // Set on every call, so the caller need not initialise the flag and an old value cannot
    // survive.
    unknownError = false;
    if (const std::string* text = Lookup<Proc::TagTranscodingErrorCode>(exception, g_procErrorMessages))
        return *text;
    if (const std::string* text =
            Lookup<DovizIded::TagDovizIdedErrorCode>(exception, g_dovizIdedErrorMessages))
        return *text;
    if (const std::string* text = Lookup<Proc::TagImageFxErrorCode>(exception, g_imageFxErrorMessages))
        return *text;
    if (const std::string* text = Lookup<Proc::Neural::TagNeuralErrorCode>(exception, g_neuralErrorMessages))
        return *text;
    if (const std::string* description = boost::get_error_info<TagDescription>(exception))
        return *description;
    // Reached only when no table had a text and no description was attached. The flag lets the
    // caller spot this case without comparing texts.
    unknownError = true;
    return UNKNOWN_ERROR;
}

// Compares addresses, not characters. It holds only for the very reference that
// GetExceptionUserDescription returned for this exception: a copy of the text gives false even if
// it reads the same. Without an attached description the left side is null, which never equals the
// address of a string.
bool IsExceptionOwnDescription(const Exception& exception, const std::string& text)
{
    return boost::get_error_info<TagDescription>(exception) == &text;
}

const std::string& GetNotEnoughMemoryUserDescription()
{
    return ExceptionTexts::NOT_ENOUGH_MEMORY;
}

const std::string& GetUnknownErrorMinorUpdateUserDescription()
{
    return ExceptionTexts::HAS_MINOR_UPDATE;
}

const std::string& GetUnknownErrorUserDescription()
{
    return ExceptionTexts::UNKNOWN_ERROR;
}

}  // namespace Tirvane
}  // namespace Zelbor

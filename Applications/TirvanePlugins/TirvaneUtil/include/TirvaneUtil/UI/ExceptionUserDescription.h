#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The sentence a user sees for an error, in English: the text of the first known error code the
// exception carries (transcoding, editing core, image effects, neural models, in that order), else its
// TagDescription, else "Unknown error" with unknownError set. The texts are source texts of the
// translation context "Exception"; "%1" is left for the caller. The result refers to a constant or to the
// description inside the exception (valid while the exception lives); copy it at once.
TIRVANEUTIL_EXPORT const std::string& GetExceptionUserDescription(const Exception& exception,
                                                                  bool& unknownError);
// True when the text GetExceptionUserDescription returned is the exception's own description (outside
// text, to be shown as plain text) rather than one of the fixed texts.
TIRVANEUTIL_EXPORT bool IsExceptionOwnDescription(const Exception& exception, const std::string& text);
TIRVANEUTIL_EXPORT const std::string& GetNotEnoughMemoryUserDescription();
TIRVANEUTIL_EXPORT const std::string& GetUnknownErrorMinorUpdateUserDescription();
TIRVANEUTIL_EXPORT const std::string& GetUnknownErrorUserDescription();

}  // namespace Tirvane
}  // namespace Zelbor

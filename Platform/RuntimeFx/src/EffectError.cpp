/*
 * Builds the exception step by step so that the file name tag is attached only when a name was
 * given, then throws it through AddStack.
 */
#include "EffectError.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

namespace Zelbor {
namespace RuntimeFx {

void ThrowEffectError(const std::string& description, const std::string& filename)
{
    Proc::EffectException error(description);
    if (!filename.empty())
        error << TagFilename(filename);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

}  // namespace RuntimeFx
}  // namespace Zelbor

#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

class IValidationRequester;

// The configured value that stands for "no CRC configured".
TIRVANEUTIL_EXPORT extern const QString EMPTY_HASH;

// Owns the process-wide resource validator: a thread named "Resource validator" that checks files by
// CRC-32 against their folder's downloaded configuration, newest request first, and answers every
// requester of a file on the interface thread. Made on the interface thread after the configuration
// provider's manager; destroying it stops the thread and drops verdicts not yet delivered.
class TIRVANEUTIL_EXPORT ResourceValidatorManager
{
public:
    ResourceValidatorManager();
    ~ResourceValidatorManager();
    ResourceValidatorManager(const ResourceValidatorManager&) = delete;
    ResourceValidatorManager& operator=(const ResourceValidatorManager&) = delete;
};

// Asks for a check of the file; the verdict comes through the requester's Response. Requesters of a path
// whose check is queued or running join it. Needs the validator: without one a warning is logged and
// nobody is answered.
TIRVANEUTIL_EXPORT void ValidateResource(IValidationRequester* requester, const QString& path);
// Withdraws a requester (compared by id); nothing happens when it is not waiting or no validator exists.
TIRVANEUTIL_EXPORT void UnRegisterValidateResource(IValidationRequester* requester, const QString& path);

}  // namespace Tirvane
}  // namespace Zelbor

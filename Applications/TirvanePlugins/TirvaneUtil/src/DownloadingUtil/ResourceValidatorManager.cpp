/*
 * Holds the process's single Validator behind a file-level pointer and passes requests from the
 * free functions on to it. A manager must exist before ValidateResource is called, otherwise the
 * request is only logged and the requester gets no answer.
 */
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include "DownloadingUtil/Validator.h"

#include <TirvaneUtil/DownloadingUtil/IValidationRequester.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {

const QString EMPTY_HASH = QStringLiteral("EMPTY_HASH");

namespace {
Validator* g_validator = nullptr;  // interface thread only
}  // namespace

Validator* Validator::Current()
{
    return g_validator;
}

ResourceValidatorManager::ResourceValidatorManager()
{
    // A manager made while a validator exists shares it.
    if (!g_validator)
        g_validator = new Validator();
}

ResourceValidatorManager::~ResourceValidatorManager()
{
    if (!g_validator)
        return;
    delete g_validator;
    // Null again, so later calls find no validator and a new manager can start another.
    g_validator = nullptr;
}

void ValidateResource(IValidationRequester* requester, const QString& path)
{
    if (g_validator) {
        g_validator->Validate(requester, path);
        return;
    }
    LOG(WARNING) << "\"" << path.toStdString() << "\", no resource validator runs";
}

void UnRegisterValidateResource(IValidationRequester* requester, const QString& path)
{
    if (g_validator)
        g_validator->UnRegister(requester, path);
}

}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <QtBridge/QtBridgeExport.h>

class QObject;
class QValidator;

namespace Zelbor {
namespace Util {

// A new validator, owned by the parent, that accepts well-formed e-mail addresses ("name@example.com",
// letters of any script, a top-level domain of two letters or more, at most 254 characters) and treats
// their beginnings as still being typed.
QTBRIDGE_EXPORT QValidator* GetEmailValidator(QObject* parent);

// A new validator, owned by the parent, for a file name without folder: "/" and NUL are refused; an
// empty name, "." and ".." are not yet acceptable.
QTBRIDGE_EXPORT QValidator* GetFilenameValidator(QObject* parent);

}  // namespace Util
}  // namespace Zelbor

#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace ResourceChecks {

// The text form of a CRC-32 in the configurations: 8 hexadecimal digits, upper case, leading zeros.
TIRVANEUTIL_EXPORT QString CrcText(std::uint32_t crc);

// The CRC text of the file, read in chunks; empty when it cannot be read.
TIRVANEUTIL_EXPORT QString FileCrcText(const QString& path);

// The CRC text that the configuration of the file's folder gives for it (by the file's name up to its
// first dot): from the folder's downloaded configuration, else from the fallback registered for the
// folder. EMPTY_HASH when the folder has no readable configuration; empty when the configuration lists
// the file without a CRC or not at all. The first value read for a file stays for the rest of the run.
// Thread-safe.
TIRVANEUTIL_EXPORT QString GetResourceHash(const QString& path);

// Whether a name from a list, a server or a caller can name a file or folder inside a resource folder:
// not empty, without separators, not "." or "..".
TIRVANEUTIL_EXPORT bool IsPlainName(const QString& name);

// The configurations a downloaded list (list.json) names, in its order: only plain names (IsPlainName) are
// taken, the others are logged. Empty, with a warning, when the list is not a configuration with "items".
TIRVANEUTIL_EXPORT std::vector<QString> ListedConfigurations(const QString& listPath);

// Whether a configured text demands a check: neither empty nor EMPTY_HASH.
TIRVANEUTIL_EXPORT bool IsConfiguredCrc(const QString& hash);

// Forgets the values read so far; for tests.
TIRVANEUTIL_EXPORT void ResetHashCache();

}  // namespace ResourceChecks
}  // namespace Tirvane
}  // namespace Zelbor

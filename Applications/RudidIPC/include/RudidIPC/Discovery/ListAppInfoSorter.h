#pragma once

#include <RudidIPC/RudidIPCExport.h>

#include <AppFrame/Actions/ProductAppID.h>

namespace Zelbor {
namespace RudidIPC {

// Orders installations by the text form of their identifiers, code unit by code unit; two identifiers
// with the same text are one installation.
struct RUDIDIPC_EXPORT ListAppInfoSorter
{
    bool operator()(const App::ProductAppID& left, const App::ProductAppID& right) const;
};

}  // namespace RudidIPC
}  // namespace Zelbor

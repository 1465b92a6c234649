#pragma once

#include <RudidIPC/RudidIPCExport.h>

#include <AppLink/Directory/AppManager.h>

#include <memory>

namespace Zelbor {
namespace RudidIPC {

// The installed copies of an application, searched once per application id and process: later calls
// for the same id give the first answer, whatever their customization manager and whatever was
// installed or removed meanwhile.
class RUDIDIPC_EXPORT GetListAppInfoFunction : public App::AppManager::GetListAppInfoFunction
{
public:
    App::AppManager::AppInfoList operator()(
        App::AppManager::AppID appId,
        const std::shared_ptr<App::ICustomizationManager>& customization) override;
};

}  // namespace RudidIPC
}  // namespace Zelbor

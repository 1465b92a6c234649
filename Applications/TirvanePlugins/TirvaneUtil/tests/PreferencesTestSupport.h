#pragma once

// A preferences store in memory that counts its writes, installed on the test application while a
// scope lives.
#include "TirvaneUtilTestEnvironment.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <Testing/MemoryPreferences.h>

#include <memory>

namespace Zelbor {
namespace Testing {

class ScopedPreferences
{
public:
    ScopedPreferences() : m_previous(TestApplication().GetSettingsManager())
    {
        TestApplication().SetSettingsManager(store);
    }
    ~ScopedPreferences() { TestApplication().SetSettingsManager(m_previous); }

    std::shared_ptr<MemoryPreferences> store = std::make_shared<MemoryPreferences>();

private:
    std::shared_ptr<App::ISettingsManager> m_previous;
};

}  // namespace Testing
}  // namespace Zelbor

#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// A widget that saves its state in the preferences store and loads it again.
class TIRVANEPLUGINSINT_EXPORT IRestorable
{
public:
    virtual ~IRestorable();
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() const = 0;

    // The last word of the preferences key under which a widget keeps a single value: "Value".
    static const std::string VALUE;
};

}  // namespace Tirvane
}  // namespace Zelbor

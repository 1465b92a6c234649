#include <AppFrame/Application/SystemFontsAhead.h>

#include <fontconfig/fontconfig.h>

#include <glog/logging.h>

namespace Zelbor {
namespace App {

SystemFontsAhead::SystemFontsAhead()
{
    try {
        // fontconfig keeps one current configuration; a reader that finds another one already set drops
        // its own and takes that one.
        m_reading = std::async(std::launch::async, [] { return FcInit() == FcTrue; });
    } catch (const std::system_error& error) {
        LOG(WARNING) << "The system's fonts are read when first needed: " << error.what();
    }
}

SystemFontsAhead::~SystemFontsAhead()
{
    if (m_reading.valid() && !m_reading.get())
        LOG(WARNING) << "The system's font configuration could not be read";
}

}  // namespace App
}  // namespace Zelbor

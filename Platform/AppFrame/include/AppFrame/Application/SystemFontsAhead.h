#pragma once

#include <AppFrame/AppFrameExport.h>

#include <future>

namespace Zelbor {
namespace App {

// Reads the system's font configuration (fontconfig's configuration files and its font list) on a thread
// of its own while it lives, from before the application object is made: the first font the interface
// asks for then finds it read. Asked for before the reading ends, the interface reads the configuration
// itself, as it would without this. Ends with its thread. Nothing is thrown.
class APPFRAME_EXPORT SystemFontsAhead
{
public:
    SystemFontsAhead();
    ~SystemFontsAhead();
    SystemFontsAhead(const SystemFontsAhead&) = delete;
    SystemFontsAhead& operator=(const SystemFontsAhead&) = delete;

private:
    std::future<bool> m_reading;
};

}  // namespace App
}  // namespace Zelbor

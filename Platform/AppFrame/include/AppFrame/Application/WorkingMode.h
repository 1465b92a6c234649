#pragma once

namespace Zelbor {
namespace Enums {

// How the application is to run after a restart.
enum WorkingMode : int
{
    WORKING_MODE_NORMAL = 0,  // as it was started: the same program with the same arguments
};

}  // namespace Enums
}  // namespace Zelbor

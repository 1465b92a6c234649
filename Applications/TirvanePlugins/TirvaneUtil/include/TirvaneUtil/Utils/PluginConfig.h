#pragma once

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace {

// The product configuration this build belongs to; it selects the interface option table. The
// application and every library that includes this header carry the same value.
const std::string PLUGIN_CONFIG = "Glimmora";

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

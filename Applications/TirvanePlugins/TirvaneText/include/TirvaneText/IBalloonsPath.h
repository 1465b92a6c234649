#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <QString>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace IBalloonsPath {

// The resource path of a balloon preset's picture; "%1" stands for the preset's name.
TIRVANETEXT_EXPORT extern const QString PATH_TEMPLATE;
// The names of the balloon presets, in the gallery's order; no other name is read from the resources.
TIRVANETEXT_EXPORT extern const std::vector<std::string> PRESET_NAMES;

TIRVANETEXT_EXPORT bool IsPresetName(const std::string& name);

}  // namespace IBalloonsPath
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

#pragma once

#include <string>

namespace Zelbor {
namespace DovizIded {

// The effects whose result at a pixel depends on that pixel alone and on their settings: the document
// runs them band by band in parallel, each band on an effect instance of its own.
class PerPixelEffects
{
public:
    static bool Contains(const std::string& classId);
};

}  // namespace DovizIded
}  // namespace Zelbor

#pragma once

#include <ImageFx/ImageFxExport.h>

// Made by each portable blend kernel that has a vector twin, on entry: the point where a build that
// forbids the portable kernels outside an AllowCPP scope would check. It checks nothing here.
class IMAGEFX_EXPORT CheckIfAllowedCPP
{
public:
    CheckIfAllowedCPP() {}
    ~CheckIfAllowedCPP() {}
};

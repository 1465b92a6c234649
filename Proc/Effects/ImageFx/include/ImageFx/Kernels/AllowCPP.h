#pragma once

#include <ImageFx/ImageFxExport.h>

// A scope in which a caller allows the portable blend kernels. The kernels are bound when the library
// is built, so the scope has no effect here; it is kept for callers written against it.
class IMAGEFX_EXPORT AllowCPP
{
public:
    AllowCPP() {}
    ~AllowCPP() {}
};

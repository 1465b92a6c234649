#pragma once

#include <ImageFx/ImageFxExport.h>

#include <cstdint>

// Compositing of planar YUV images onto a planar YUV image with an alpha plane, for 4:2:0, 4:2:2 and
// 4:4:4 chroma. Strides are in bytes; width and height are those of the luma plane; opacity runs from 0
// to 255 and alpha is straight. Quotients are taken in single precision and truncated; a sample whose
// two weights are both 0 becomes 0.

// Y, U, V and alpha planes with their strides.
struct YUVA
{
    std::uint8_t* Y;
    std::uint8_t* U;
    std::uint8_t* V;
    std::uint8_t* A;
    std::uint32_t strideY;
    std::uint32_t strideU;
    std::uint32_t strideV;
    std::uint32_t strideA;
};

// Y, U and V planes with their strides.
struct YUV
{
    std::uint8_t* Y;
    std::uint8_t* U;
    std::uint8_t* V;
    std::uint32_t strideY;
    std::uint32_t strideU;
    std::uint32_t strideV;
};

// The source, with its own alpha, over the destination; the destination alpha is updated.
IMAGEFX_EXPORT void BlendPlaneAlpha420(const YUVA& dst, const YUVA& src, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha422(const YUVA& dst, const YUVA& src, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha444(const YUVA& dst, const YUVA& src, std::uint32_t width,
                                       std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha420_CPP(const YUVA& dst, const YUVA& src, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha422_CPP(const YUVA& dst, const YUVA& src, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha444_CPP(const YUVA& dst, const YUVA& src, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t opacity);

// An opaque source over the destination with one opacity; the destination alpha is updated.
IMAGEFX_EXPORT void BlendPlaneAlpha420DstAlpha(const YUVA& dst, const YUV& src, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha422DstAlpha(const YUVA& dst, const YUV& src, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha444DstAlpha(const YUVA& dst, const YUV& src, std::uint32_t width,
                                               std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha420DstAlpha_CPP(const YUVA& dst, const YUV& src, std::uint32_t width,
                                                   std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha422DstAlpha_CPP(const YUVA& dst, const YUV& src, std::uint32_t width,
                                                   std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha444DstAlpha_CPP(const YUVA& dst, const YUV& src, std::uint32_t width,
                                                   std::uint32_t height, std::uint32_t opacity);

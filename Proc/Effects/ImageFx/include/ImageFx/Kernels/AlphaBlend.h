#pragma once

#include <ImageFx/ImageFxExport.h>

#include <cstdint>

// Blending of 8-bit planes and of rows of packed 32-bit pixels, in place on the destination.
//
// A plane is a pointer to its first sample and a stride in bytes from one row to the next; each plane
// has its own stride. Widths count samples (pixels for packed rows, pairs for interleaved chroma rows).
// Opacity runs from 0 (the destination stays) to 255 (the source is taken); alpha is straight. Divisions
// by 255 are exact floors. Every operation has a portable kernel (_CPP); those that effects run per
// frame also have an SSE2 kernel (_SSE2) giving the same bytes, and the public name is bound to it.
//
// Packed layouts by byte order in memory: RGBA (alpha in byte 3), ARGB (alpha in byte 0), RGB0 and 0RGB
// (a spare byte 3 or 0 that is never written). In RGB0_A and 0RGB_A the source carries its alpha in the
// spare byte. The kernels treat the three colour bytes alike.

// out = floor((dst * (255 - opacity) + src * opacity) / 255)
IMAGEFX_EXPORT void BlendPlane(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                               std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                               std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlane_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                   std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                   std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlane_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t opacity);

// Per sample w = floor(opacity * alpha / 255), then BlendPlane's rule with w.
IMAGEFX_EXPORT void BlendPlaneAlpha(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, const std::uint8_t* alpha,
                                    std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                        std::int32_t srcStride, const std::uint8_t* alpha,
                                        std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                        std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlpha_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                         std::int32_t srcStride, const std::uint8_t* alpha,
                                         std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                         std::uint32_t opacity);

// BlendPlaneAlpha over interleaved chroma pairs: one alpha per pair, width counts pairs.
IMAGEFX_EXPORT void BlendPlaneAlphaNV(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                      std::int32_t srcStride, const std::uint8_t* alpha,
                                      std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                      std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlphaNV_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                          std::int32_t srcStride, const std::uint8_t* alpha,
                                          std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                          std::uint32_t opacity);
IMAGEFX_EXPORT void BlendPlaneAlphaNV_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                           std::int32_t srcStride, const std::uint8_t* alpha,
                                           std::int32_t alphaStride, std::uint32_t width,
                                           std::uint32_t height, std::uint32_t opacity);

// The out-of-place forms: out = floor((src1 * (255 - w) + src2 * w) / 255) into dst.
IMAGEFX_EXPORT void exBlendPlaneAlpha_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src1,
                                          std::int32_t src1Stride, const std::uint8_t* src2,
                                          std::int32_t src2Stride, const std::uint8_t* alpha,
                                          std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                          std::uint32_t opacity);
IMAGEFX_EXPORT void exBlendPlaneAlphaNV_CPP(std::uint8_t* dst, std::int32_t dstStride,
                                            const std::uint8_t* src1, std::int32_t src1Stride,
                                            const std::uint8_t* src2, std::int32_t src2Stride,
                                            const std::uint8_t* alpha, std::int32_t alphaStride,
                                            std::uint32_t width, std::uint32_t height, std::uint32_t opacity);

// Per-sample weights w (0 to 255, 16 bits each; weightStride in bytes) between two sources. The SSE2
// kernel writes floor((src1 * (255 - w) + src2 * w) / 255); the portable one src1 + (src2 - src1) * w / 255
// truncated toward zero, which is one higher where src2 < src1 and the product is not a multiple of 255.
IMAGEFX_EXPORT void BlendPlaneAlphaAccurate(std::uint8_t* dst, std::int32_t dstStride,
                                            const std::uint8_t* src1, std::int32_t src1Stride,
                                            const std::uint8_t* src2, std::int32_t src2Stride,
                                            const std::uint16_t* weights, std::int32_t weightStride,
                                            std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void BlendPlaneAlphaAccurate_CPP(std::uint8_t* dst, std::int32_t dstStride,
                                                const std::uint8_t* src1, std::int32_t src1Stride,
                                                const std::uint8_t* src2, std::int32_t src2Stride,
                                                const std::uint16_t* weights, std::int32_t weightStride,
                                                std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void BlendPlaneAlphaAccurate_SSE2(std::uint8_t* dst, std::int32_t dstStride,
                                                 const std::uint8_t* src1, std::int32_t src1Stride,
                                                 const std::uint8_t* src2, std::int32_t src2Stride,
                                                 const std::uint16_t* weights, std::int32_t weightStride,
                                                 std::uint32_t width, std::uint32_t height);

// Straight-alpha over with an opacity on RGBA (ARGB) pixels: a pixel whose two weights are 0 becomes
// 0 in all four bytes; an opaque destination stays opaque.
IMAGEFX_EXPORT void BlendRGBA32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                std::uint32_t opacity);
IMAGEFX_EXPORT void BlendRGBA32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t opacity);
IMAGEFX_EXPORT void BlendRGBA32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t opacity);
IMAGEFX_EXPORT void BlendARGB32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                std::uint32_t opacity);
IMAGEFX_EXPORT void BlendARGB32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t opacity);
IMAGEFX_EXPORT void BlendARGB32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t opacity);

// The colour bytes of RGB0 (0RGB) pixels with a per-pixel alpha plane, or, when alphaStride is 0, with
// the opacity alone (the alpha pointer is then not read).
IMAGEFX_EXPORT void BlendRGB032(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                                std::uint32_t width, std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void BlendRGB032_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, const std::uint8_t* alpha,
                                    std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t opacity);
IMAGEFX_EXPORT void BlendRGB032_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                     std::int32_t srcStride, const std::uint8_t* alpha,
                                     std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t opacity);
IMAGEFX_EXPORT void Blend0RGB32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                std::int32_t srcStride, const std::uint8_t* alpha, std::int32_t alphaStride,
                                std::uint32_t width, std::uint32_t height, std::uint32_t opacity);
IMAGEFX_EXPORT void Blend0RGB32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, const std::uint8_t* alpha,
                                    std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t opacity);
IMAGEFX_EXPORT void Blend0RGB32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                     std::int32_t srcStride, const std::uint8_t* alpha,
                                     std::int32_t alphaStride, std::uint32_t width, std::uint32_t height,
                                     std::uint32_t opacity);

// The colour bytes of RGB0 (0RGB) destination pixels, weighted by floor(opacity * a / 255) where a is
// the source pixel's spare byte.
IMAGEFX_EXPORT void BlendRGB0_A_32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                   std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                   std::uint32_t opacity);
IMAGEFX_EXPORT void BlendRGB0_A_32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                       std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t opacity);
IMAGEFX_EXPORT void BlendRGB0_A_32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                        std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                        std::uint32_t opacity);
IMAGEFX_EXPORT void Blend0RGB_A_32(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                   std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                   std::uint32_t opacity);
IMAGEFX_EXPORT void Blend0RGB_A_32_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                       std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t opacity);
IMAGEFX_EXPORT void Blend0RGB_A_32_SSE2(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                        std::int32_t srcStride, std::uint32_t width, std::uint32_t height,
                                        std::uint32_t opacity);

// Each source sample three times into a 3-byte destination pixel.
IMAGEFX_EXPORT void RepackAlpha_RGB(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void RepackAlpha_RGB_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                        std::int32_t srcStride, std::uint32_t width, std::uint32_t height);

// The alpha byte (byte 0 of ARGB, byte 3 of RGBA) of each 32-bit source pixel into a plane.
IMAGEFX_EXPORT void ExtractAlpha_ARGB(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                      std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void ExtractAlpha_ARGB_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                          std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void ExtractAlpha_RGBA(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                      std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void ExtractAlpha_RGBA_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                          std::int32_t srcStride, std::uint32_t width, std::uint32_t height);

// Each source sample into the alpha byte of a 32-bit destination pixel; the other bytes stay.
IMAGEFX_EXPORT void InsertAlpha_ARGB(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void InsertAlpha_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                    std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void InsertAlpha_RGBA(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                     std::int32_t srcStride, std::uint32_t width, std::uint32_t height);
IMAGEFX_EXPORT void InsertAlpha_RGBA_CPP(std::uint8_t* dst, std::int32_t dstStride, const std::uint8_t* src,
                                         std::int32_t srcStride, std::uint32_t width, std::uint32_t height);

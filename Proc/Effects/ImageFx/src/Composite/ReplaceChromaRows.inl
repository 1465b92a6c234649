// The body of the colour replacement's row kernels, included inside a namespace of its own by each
// source that builds them for an instruction set (ReplaceChromaRows.cpp for the baseline,
// ReplaceChromaRowsAvx2.cpp for AVX2), after its includes: the vector width is OpenCV's for that source.

// Weights of the layer are opacity times mask, 0 to 255 * 255.
constexpr unsigned FULL_WEIGHT = 255u * 255u;

inline std::uint8_t RoundedByte(double value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// The layer composited over the pixels with weight opacity * mask (the frame's alpha as backdrop), then,
// keeping luma, the frame's own luma with the chroma of the composite.
template <class O>
void Row(const Layer& layer, const std::uint8_t* in, const std::uint8_t* mask, std::uint32_t width,
         std::uint8_t* out)
{
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* p = in + 4 * x;
        const unsigned r = p[O::r], g = p[O::g], b = p[O::b], a = p[O::a];
        unsigned r2 = r, g2 = g, b2 = b, a2 = a;
        const unsigned weight = layer.opacity * mask[x];
        if (weight != 0) {
            if (a == 255) {
                const unsigned rest = FULL_WEIGHT - weight;
                r2 = (layer.red * weight + r * rest + FULL_WEIGHT / 2) / FULL_WEIGHT;
                g2 = (layer.green * weight + g * rest + FULL_WEIGHT / 2) / FULL_WEIGHT;
                b2 = (layer.blue * weight + b * rest + FULL_WEIGHT / 2) / FULL_WEIGHT;
            } else {
                const double w = static_cast<double>(weight) / FULL_WEIGHT;
                const double below = a / 255.0 * (1.0 - w);
                const double alpha = w + below;
                r2 = RoundedByte((layer.red * w + r * below) / alpha);
                g2 = RoundedByte((layer.green * w + g * below) / alpha);
                b2 = RoundedByte((layer.blue * w + b * below) / alpha);
                a2 = RoundedByte(alpha * 255.0);
            }
        }
        std::uint8_t* q = out + 4 * x;
        if (!layer.keepLuma) {
            q[O::r] = static_cast<std::uint8_t>(r2);
            q[O::g] = static_cast<std::uint8_t>(g2);
            q[O::b] = static_cast<std::uint8_t>(b2);
            q[O::a] = static_cast<std::uint8_t>(a2);
            continue;
        }
        const int y = StudioYuv::Luma(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
        const int u = StudioYuv::ChromaU(static_cast<int>(r2), static_cast<int>(g2), static_cast<int>(b2));
        const int v = StudioYuv::ChromaV(static_cast<int>(r2), static_cast<int>(g2), static_cast<int>(b2));
        StudioYuv::ToRgb(y, u, v, q[O::r], q[O::g], q[O::b]);
        q[O::a] = static_cast<std::uint8_t>(StudioYuv::AlphaThroughYuv(static_cast<int>(a2)));
    }
}

// The brightness curve on the colour bytes of a row of pixels in place.
template <class O>
void BrightenRow(const ByteCurve& curve, std::uint8_t* row, std::uint32_t width)
{
    for (std::uint32_t x = 0; x < width; ++x, row += 4) {
        row[O::r] = curve.Red(row[O::r]);
        row[O::g] = curve.Green(row[O::g]);
        row[O::b] = curve.Blue(row[O::b]);
    }
}

#if CV_SIMD
// The layer over a vector of opaque pixels at full opacity, the weight being 255 times the mask byte m:
// each channel c becomes floor((255 * x + FULL_WEIGHT / 2) / FULL_WEIGHT) with x = colour * m + c *
// (255 - m), which is floor((x + 127) / 255) for a whole x. x + 127 stays below 2^16, so the sums and the
// exact 16-bit division by 255, (y * 0x8081) >> 23, run on 16-bit lanes: the same bytes as the weighing
// in single precision below.
inline void BlendFullOpacity(const Layer& layer, const cv::v_uint8& mask, cv::v_uint8* blended)
{
    cv::v_uint16 mask16[2];
    cv::v_expand(mask, mask16[0], mask16[1]);
    const cv::v_uint16 full = cv::vx_setall_u16(255);
    const cv::v_uint16 rest[2] = {full - mask16[0], full - mask16[1]};
    const cv::v_uint16 half = cv::vx_setall_u16(127);
    const cv::v_uint16 inverse = cv::vx_setall_u16(0x8081);
    const unsigned colour[3] = {layer.red, layer.green, layer.blue};
    for (int k = 0; k < 3; ++k) {
        const cv::v_uint16 target = cv::vx_setall_u16(static_cast<ushort>(colour[k]));
        cv::v_uint16 own[2];
        cv::v_expand(blended[k], own[0], own[1]);
        cv::v_uint16 moved[2];
        for (int h = 0; h < 2; ++h) {
            const cv::v_uint16 x = cv::v_mul_wrap(own[h], rest[h]) + cv::v_mul_wrap(mask16[h], target) + half;
            moved[h] = cv::v_shr<7>(cv::v_mul_hi(x, inverse));
        }
        blended[k] = cv::v_pack(moved[0], moved[1]);
    }
}

// Row for a vector of pixels given as byte planes c (at the layout's positions) and their mask bytes,
// then the brightness curve when there is one; false, leaving c, when a pixel is not opaque or the curve
// is no shift.
template <class O>
bool Vector(const Layer& layer, cv::v_uint8* c, const cv::v_uint8& mask, const ByteCurve* brightness)
{
    const cv::v_uint8 opaque = cv::vx_setall_u8(255);
    if (!cv::v_check_all(c[O::a] == opaque) || (brightness != nullptr && !brightness->IsShift()))
        return false;
    cv::v_uint8 blended[3] = {c[O::r], c[O::g], c[O::b]};
    // Whether the layer weighs on any pixel of the vector.
    const bool laid = layer.opacity != 0 && !cv::v_check_all(mask == cv::vx_setzero_u8());
    if (laid && layer.opacity == 255) {
        BlendFullOpacity(layer, mask, blended);
    } else if (laid) {
        // Each channel moves toward the layer's by floor((d * weight + FULL_WEIGHT / 2) / FULL_WEIGHT)
        // with d the difference, that is d * weight / FULL_WEIGHT rounded to nearest (never a tie, the
        // divisor being odd). In single precision d times the pixel's share weight / FULL_WEIGHT,
        // rounded to nearest, gives the same for every opacity, mask byte and difference there are
        // (all 256 x 256 x 511 of them).
        cv::v_uint16 mask16[2];
        cv::v_expand(mask, mask16[0], mask16[1]);
        const cv::v_float32 share = cv::vx_setall_f32(1.f / FULL_WEIGHT);
        cv::v_float32 weights[4];
        for (int h = 0; h < 2; ++h) {
            cv::v_uint32 low, high;
            cv::v_expand(cv::v_mul_wrap(mask16[h], cv::vx_setall_u16(static_cast<ushort>(layer.opacity))),
                         low, high);
            weights[2 * h] = cv::v_cvt_f32(cv::v_reinterpret_as_s32(low)) * share;
            weights[2 * h + 1] = cv::v_cvt_f32(cv::v_reinterpret_as_s32(high)) * share;
        }
        const unsigned colour[3] = {layer.red, layer.green, layer.blue};
        for (int k = 0; k < 3; ++k) {
            cv::v_uint16 own[2];
            cv::v_expand(blended[k], own[0], own[1]);
            const cv::v_int16 target = cv::vx_setall_s16(static_cast<short>(colour[k]));
            cv::v_int16 moved[2];
            for (int h = 0; h < 2; ++h) {
                const cv::v_int16 difference = target - cv::v_reinterpret_as_s16(own[h]);
                cv::v_int32 d[2];
                cv::v_expand(difference, d[0], d[1]);
                cv::v_int32 steps[2];
                for (int q = 0; q < 2; ++q)
                    steps[q] = cv::v_round(cv::v_cvt_f32(d[q]) * weights[2 * h + q]);
                moved[h] = cv::v_reinterpret_as_s16(own[h]) + cv::v_pack(steps[0], steps[1]);
            }
            blended[k] = cv::v_pack_u(moved[0], moved[1]);
        }
    }
    if (!layer.keepLuma) {
        c[O::r] = blended[0];
        c[O::g] = blended[1];
        c[O::b] = blended[2];
    } else {
        const cv::v_uint8 y = PackedYuv::LumaSimd(PackedYuv::RgbPairs(c[O::r], c[O::g], c[O::b]));
        const PackedYuv::RgbPairs composite(blended[0], blended[1], blended[2]);
        PackedYuv::ToRgbSimd<O>(y, PackedYuv::ChromaUSimd(composite), PackedYuv::ChromaVSimd(composite), c);
    }
    if (brightness != nullptr) {
        c[O::r] = brightness->Shifted(c[O::r]);
        c[O::g] = brightness->Shifted(c[O::g]);
        c[O::b] = brightness->Shifted(c[O::b]);
    }
    return true;
}
#endif

// One row of the pass: vectors of pixels where they are opaque, the rest one by one.
template <class O>
void LayRow(const Layer& layer, const ByteCurve* curve, const std::uint8_t* in, const std::uint8_t* mask,
            std::uint32_t width, std::uint8_t* out)
{
    std::uint32_t x = 0;
#if CV_SIMD
    constexpr std::uint32_t step = cv::v_uint8::nlanes;
    for (; x + step <= width; x += step) {
        cv::v_uint8 c[4];
        cv::v_load_deinterleave(in + 4 * x, c[0], c[1], c[2], c[3]);
        if (Vector<O>(layer, c, cv::vx_load(mask + x), curve)) {
            cv::v_store_interleave(out + 4 * x, c[0], c[1], c[2], c[3]);
            continue;
        }
        Row<O>(layer, in + 4 * x, mask + x, step, out + 4 * x);
        if (curve != nullptr)
            BrightenRow<O>(*curve, out + 4 * x, step);
    }
#endif
    Row<O>(layer, in + 4 * x, mask + x, width - x, out + 4 * x);
    if (curve != nullptr)
        BrightenRow<O>(*curve, out + 4 * x, width - x);
}

// The body of the two-colour toning's pass, included inside a namespace of its own by each source that
// builds it for an instruction set (BiColorToningRows.cpp for the baseline, BiColorToningRowsAvx2.cpp for
// AVX2), after its includes: the vector width is OpenCV's for that source.

// The vibrance of the runtime at one strength, in its fixed point: with S = max - min of a pixel's
// channels, L its luma and f = 1 + strength * (1 - S/255), each channel c becomes L + (c - L) * f, the
// luma in 1/256 steps, f in 1/8192, the result in 1/16 before rounding.
class Vibrance
{
public:
    explicit Vibrance(double strength)
        : m_base(static_cast<int>(std::lround((1.0 + strength) * ONE))),
          m_slope(strength > 0.0 ? static_cast<int>(std::lround(strength * ONE * 256.0 / 255.0)) : 0)
    {
    }

    void Pixel(std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) const
    {
        const int luma = static_cast<int>(Luma256(b, g, r));
        const int spread = std::max({b, g, r}) - std::min({b, g, r});
        const int factor = m_base - ((spread << 8) * m_slope >> 16);
        b = Channel(b, luma, factor);
        g = Channel(g, luma, factor);
        r = Channel(r, luma, factor);
    }

#if CV_SIMD
    // Blue, green and red of a vector of pixels in place.
    void Vector(cv::v_uint8& b, cv::v_uint8& g, cv::v_uint8& r) const
    {
        const cv::v_uint8 spread = cv::v_max(cv::v_max(b, g), r) - cv::v_min(cv::v_min(b, g), r);
        cv::v_uint16 b16[2], g16[2], r16[2], s16[2];
        cv::v_expand(b, b16[0], b16[1]);
        cv::v_expand(g, g16[0], g16[1]);
        cv::v_expand(r, r16[0], r16[1]);
        cv::v_expand(spread, s16[0], s16[1]);
        cv::v_int16 out[3][2];
        for (int h = 0; h < 2; ++h) {
            const cv::v_uint16 luma = cv::v_mul_hi(b16[h] << 8, cv::vx_setall_u16(WEIGHT_BLUE)) +
                                      cv::v_mul_hi(g16[h] << 8, cv::vx_setall_u16(WEIGHT_GREEN)) +
                                      cv::v_mul_hi(r16[h] << 8, cv::vx_setall_u16(WEIGHT_RED));
            const cv::v_int16 luma7 = cv::v_reinterpret_as_s16(luma >> 1);
            const cv::v_int16 luma4 = cv::v_reinterpret_as_s16(luma >> 4);
            const cv::v_int16 factor = cv::vx_setall_s16(static_cast<short>(m_base)) -
                                       cv::v_reinterpret_as_s16(cv::v_mul_hi(
                                           s16[h] << 8, cv::vx_setall_u16(static_cast<ushort>(m_slope))));
            out[0][h] = Channel(b16[h], luma7, luma4, factor);
            out[1][h] = Channel(g16[h], luma7, luma4, factor);
            out[2][h] = Channel(r16[h], luma7, luma4, factor);
        }
        b = cv::v_pack_u(out[0][0], out[0][1]);
        g = cv::v_pack_u(out[1][0], out[1][1]);
        r = cv::v_pack_u(out[2][0], out[2][1]);
    }
#endif

private:
    static constexpr int ONE = 8192;

    static std::uint8_t Channel(int value, int luma, int factor)
    {
        const int difference = (value << 7) - (luma >> 1);
        return static_cast<std::uint8_t>(
            std::clamp(((luma >> 4) + ((difference * factor) >> 16) + 8) >> 4, 0, 255));
    }

#if CV_SIMD
    static cv::v_int16 Channel(const cv::v_uint16& value, const cv::v_int16& luma7, const cv::v_int16& luma4,
                               const cv::v_int16& factor)
    {
        const cv::v_int16 difference = cv::v_reinterpret_as_s16(value << 7) - luma7;
        return (luma4 + cv::v_mul_hi(difference, factor) + cv::vx_setall_s16(8)) >> 4;
    }
#endif

    int m_base;
    int m_slope;
};

// The whole toning of BGRA pixels in one go: the split-toned colour of the pixel's luma, the pixel laid
// over it at the blend's opacity (its alpha as weight, the toned colour's alpha as backdrop), the vibrance
// and the brightness curve.
class Toning
{
public:
    Toning(const Color& dark, const Color& light, const ByteCurve& brightness)
        : m_dark(dark), m_light(light), m_vibrance(VIBRANCE_STRENGTH / 100.0), m_brightness(brightness)
    {
    }

    void Pixel(const std::uint8_t* in, std::uint8_t* out) const
    {
        const unsigned b = in[0], g = in[1], r = in[2], a = in[3];
        const unsigned luma = (Luma256(b, g, r) + 128) >> 8;
        std::uint8_t tb = Toned(m_dark.b, m_light.b, luma);
        std::uint8_t tg = Toned(m_dark.g, m_light.g, luma);
        std::uint8_t tr = Toned(m_dark.r, m_light.r, luma);
        const double w = static_cast<double>(BLEND_OPACITY * a) / FULL_WEIGHT;
        const double below = a / 255.0 * (1.0 - w);
        const double alpha = w + below;
        if (alpha > 0.0) {
            tb = RoundedByte((b * w + tb * below) / alpha);
            tg = RoundedByte((g * w + tg * below) / alpha);
            tr = RoundedByte((r * w + tr * below) / alpha);
        }
        m_vibrance.Pixel(tb, tg, tr);
        out[0] = m_brightness.Blue(tb);
        out[1] = m_brightness.Green(tg);
        out[2] = m_brightness.Red(tr);
        out[3] = RoundedByte(alpha * 255.0);
    }

#if CV_SIMD
    // The byte planes c (blue, green, red, alpha) of a vector of pixels; false, leaving them, when a pixel
    // is not opaque or the brightness is no shift.
    bool Vector(cv::v_uint8* c) const
    {
        if (!m_brightness.IsShift() || !cv::v_check_all(c[3] == cv::vx_setall_u8(255)))
            return false;
        cv::v_uint16 b16[2], g16[2], r16[2], luma[2];
        cv::v_expand(c[0], b16[0], b16[1]);
        cv::v_expand(c[1], g16[0], g16[1]);
        cv::v_expand(c[2], r16[0], r16[1]);
        for (int h = 0; h < 2; ++h)
            luma[h] = (cv::v_mul_hi(b16[h] << 8, cv::vx_setall_u16(WEIGHT_BLUE)) +
                       cv::v_mul_hi(g16[h] << 8, cv::vx_setall_u16(WEIGHT_GREEN)) +
                       cv::v_mul_hi(r16[h] << 8, cv::vx_setall_u16(WEIGHT_RED)) + cv::vx_setall_u16(128)) >>
                      8;
        const std::uint8_t darks[3] = {m_dark.b, m_dark.g, m_dark.r};
        const std::uint8_t lights[3] = {m_light.b, m_light.g, m_light.r};
        const cv::v_uint16* own[3] = {b16, g16, r16};
        for (int k = 0; k < 3; ++k) {
            // dark (255 - L) + light L + 127 as dark 255 + 127 + (light - dark) L in 16-bit lanes that
            // wrap: the sum itself lies within 0..65152.
            const cv::v_uint16 base = cv::vx_setall_u16(static_cast<ushort>(darks[k] * 255 + 127));
            const cv::v_uint16 step = cv::vx_setall_u16(static_cast<ushort>(lights[k] - darks[k]));
            cv::v_uint16 blended[2];
            for (int h = 0; h < 2; ++h) {
                // The toned colour (dark (255 - L) + light L) / 255 rounded, then the pixel over it at
                // the blend's opacity, rounded: both divisions by 255 as (x * 32897) >> 23.
                const cv::v_uint16 toned = DivideBy255(cv::v_add_wrap(base, cv::v_mul_wrap(step, luma[h])));
                blended[h] = DivideBy255(cv::v_mul_wrap(own[k][h], cv::vx_setall_u16(BLEND_OPACITY)) +
                                         cv::v_mul_wrap(toned, cv::vx_setall_u16(255 - BLEND_OPACITY)) +
                                         cv::vx_setall_u16(127));
            }
            c[k] = cv::v_pack(blended[0], blended[1]);
        }
        m_vibrance.Vector(c[0], c[1], c[2]);
        for (int k = 0; k < 3; ++k)
            c[k] = m_brightness.Shifted(c[k]);
        return true;
    }
#endif

private:
    static constexpr unsigned FULL_WEIGHT = 255u * 255u;

    static std::uint8_t Toned(unsigned dark, unsigned light, unsigned luma)
    {
        return static_cast<std::uint8_t>((dark * (255 - luma) + light * luma + 127) / 255);
    }

#if CV_SIMD
    static cv::v_uint16 DivideBy255(const cv::v_uint16& x)
    {
        return cv::v_mul_hi(x, cv::vx_setall_u16(32897)) >> 7;
    }
#endif

    Color m_dark;
    Color m_light;
    Vibrance m_vibrance;
    const ByteCurve& m_brightness;
};

void TonePass(const Color& dark, const Color& light, const ByteCurve& brightness, const ConstPlane& in,
              const Plane& out, std::uint32_t width, std::uint32_t height)
{
    const Toning toning(dark, light, brightness);
    PackedYuv::MapPixels<PackedYuv::Layout<4, 2, 1, 0, 3>>(
        in, out, width, height,
        [&](cv::v_uint8* c) {
            if (toning.Vector(c))
                return;
            // Some pixel is not opaque: the vector one pixel at a time.
            alignas(64) std::uint8_t pixels[4 * cv::v_uint8::nlanes];
            cv::v_store_interleave(pixels, c[0], c[1], c[2], c[3]);
            for (int i = 0; i < cv::v_uint8::nlanes; ++i)
                toning.Pixel(pixels + 4 * i, pixels + 4 * i);
            cv::v_load_deinterleave(pixels, c[0], c[1], c[2], c[3]);
        },
        [&](const std::uint8_t* pixel, std::uint8_t* result) { toning.Pixel(pixel, result); });
}

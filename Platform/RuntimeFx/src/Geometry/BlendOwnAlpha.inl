// The body of BlendOwnAlpha::Full, included inside a namespace of its own by each source that builds it
// for an instruction set (BlendOwnAlpha.cpp for the baseline, BlendOwnAlphaAvx2.cpp for AVX2), after
// OpenCV's universal intrinsics: the vector width is OpenCV's for that source.

// The alpha of each packed pixel held as four 16-bit words in pixels, in all four of its words.
inline cv::v_uint16 SpreadAlpha(const cv::v_uint16& pixels, int alphaByte)
{
    const cv::v_uint64 alpha =
        (cv::v_reinterpret_as_u64(pixels) >> (16 * alphaByte)) & cv::vx_setall_u64(0xFF);
    const cv::v_uint64 twice = alpha | (alpha << 16);
    return cv::v_reinterpret_as_u16(twice | (twice << 32));
}

// With w the alpha, a byte is (u + 127) / 255 rounded down for u = t (255 - w) + s w, and x / 255 rounded
// down is (x + 1 + x / 256) / 256 for x below 65535. Vectors whose alphas are all 0 leave the target
// unread; those whose alphas are all 255 take the source's colours.
int FullKernel(std::uint8_t* target, const std::uint8_t* source, int count, int alphaByte)
{
    constexpr int lanes = cv::v_uint8::nlanes;
    alignas(64) std::uint8_t keptBytes[lanes];
    alignas(64) std::uint16_t colourWords[lanes / 2];
    for (int b = 0; b < lanes; ++b)
        keptBytes[b] = b % 4 == alphaByte ? 0xFF : 0;
    for (int b = 0; b < lanes / 2; ++b)
        colourWords[b] = b % 4 == alphaByte ? 0 : 0xFFFF;
    const cv::v_uint8 kept = cv::vx_load_aligned(keptBytes);
    const cv::v_uint16 colourLanes = cv::vx_load_aligned(colourWords);
    const cv::v_uint8 zero = cv::vx_setzero_u8();
    const cv::v_uint8 opaque = cv::vx_setall_u8(255);
    const cv::v_uint16 full = cv::vx_setall_u16(255);
    const cv::v_uint16 half = cv::vx_setall_u16(127);
    const cv::v_uint16 one = cv::vx_setall_u16(1);
    int k = 0;
    for (; k + lanes <= count; k += lanes) {
        const cv::v_uint8 s = cv::vx_load(source + k);
        const cv::v_uint8 alphas = s & kept;
        if (cv::v_check_all(alphas == zero))
            continue;
        const cv::v_uint8 t = cv::vx_load(target + k);
        if (cv::v_check_all((alphas | ~kept) == opaque)) {
            cv::v_store(target + k, cv::v_select(kept, t, s));
            continue;
        }
        cv::v_uint16 t16[2], s16[2], result[2];
        cv::v_expand(t, t16[0], t16[1]);
        cv::v_expand(s, s16[0], s16[1]);
        for (int h = 0; h < 2; ++h) {
            const cv::v_uint16 a = SpreadAlpha(s16[h], alphaByte) & colourLanes;
            const cv::v_uint16 x = cv::v_mul_wrap(t16[h], full - a) + cv::v_mul_wrap(s16[h], a) + half;
            result[h] = (x + one + (x >> 8)) >> 8;
        }
        cv::v_store(target + k, cv::v_pack(result[0], result[1]));
    }
    return k;
}

// The body of the packed passes, included inside a namespace of its own by each source that builds them
// for an instruction set (PackedPasses.cpp for the baseline, PackedPassesAvx2.cpp for AVX2), after its
// includes: the vector width is OpenCV's for that source.

template <class L>
void MapLumaPass(const PixelTables::Table& lookup, const ConstPlane& in, const Plane& out,
                 std::uint32_t width, std::uint32_t height)
{
    constexpr int lanes = cv::v_uint8::nlanes;
    PackedYuv::MapPixels<L>(
        in, out, width, height,
        [&](cv::v_uint8* c) {
            const PackedYuv::RgbPairs rgb(c[L::r], c[L::g], c[L::b]);
            alignas(64) std::uint8_t luma[lanes];
            cv::v_store_aligned(luma, PackedYuv::LumaSimd(rgb));
            for (int i = 0; i < lanes; ++i)
                luma[i] = lookup[luma[i]];
            const cv::v_uint8 u = PackedYuv::ChromaUSimd(rgb);
            const cv::v_uint8 v = PackedYuv::ChromaVSimd(rgb);
            PackedYuv::ToRgbSimd<L>(cv::vx_load_aligned(luma), u, v, c);
            if (L::a >= 0)
                c[L::a >= 0 ? L::a : 0] = PackedYuv::AlphaRoundTripSimd(c[L::a >= 0 ? L::a : 0]);
        },
        [&](const std::uint8_t* pixel, std::uint8_t* result) {
            const int r = pixel[L::r];
            const int g = pixel[L::g];
            const int b = pixel[L::b];
            PackedYuv::ToRgb<L>(lookup[PackedYuv::Luma(r, g, b)], PackedYuv::ChromaU(r, g, b),
                                PackedYuv::ChromaV(r, g, b), result);
            if (L::a >= 0)
                result[L::a >= 0 ? L::a : 0] = PackedYuv::AlphaRoundTrip(pixel[L::a >= 0 ? L::a : 0]);
        });
}

template <class L>
void ShiftChromaPass(const std::array<int, 3>& shifts, const ConstPlane& in, const Plane& out,
                     std::uint32_t width, std::uint32_t height)
{
    const int positions[3] = {L::r, L::g, L::b};
    cv::v_uint8 up[3], down[3];
    for (int k = 0; k < 3; ++k) {
        up[k] = cv::vx_setall_u8(static_cast<std::uint8_t>(std::max(shifts[static_cast<std::size_t>(k)], 0)));
        down[k] =
            cv::vx_setall_u8(static_cast<std::uint8_t>(std::max(-shifts[static_cast<std::size_t>(k)], 0)));
    }
    PackedYuv::MapPixels<L>(
        in, out, width, height,
        [&](cv::v_uint8* c) {
            const cv::v_uint8 y = PackedYuv::LumaSimd(PackedYuv::RgbPairs(c[L::r], c[L::g], c[L::b]));
            cv::v_uint8 shifted[3];
            for (int k = 0; k < 3; ++k)
                shifted[k] = (c[positions[k]] + up[k]) - down[k];
            const PackedYuv::RgbPairs moved(shifted[0], shifted[1], shifted[2]);
            const cv::v_uint8 u = PackedYuv::ChromaUSimd(moved);
            const cv::v_uint8 v = PackedYuv::ChromaVSimd(moved);
            PackedYuv::ToRgbSimd<L>(y, u, v, c);
            if (L::a >= 0)
                c[L::a >= 0 ? L::a : 0] = PackedYuv::AlphaRoundTripSimd(c[L::a >= 0 ? L::a : 0]);
        },
        [&](const std::uint8_t* pixel, std::uint8_t* result) {
            int shifted[3];
            for (int k = 0; k < 3; ++k)
                shifted[k] = std::clamp(pixel[positions[k]] + shifts[static_cast<std::size_t>(k)], 0, 255);
            PackedYuv::ToRgb<L>(PackedYuv::Luma(pixel[L::r], pixel[L::g], pixel[L::b]),
                                PackedYuv::ChromaU(shifted[0], shifted[1], shifted[2]),
                                PackedYuv::ChromaV(shifted[0], shifted[1], shifted[2]), result);
            if (L::a >= 0)
                result[L::a >= 0 ? L::a : 0] = PackedYuv::AlphaRoundTrip(pixel[L::a >= 0 ? L::a : 0]);
        });
}

// Builds MapLuma and ShiftChroma of the namespace it is expanded in for every pixel layout the effects use.
#define PACKED_PASSES_LAYOUT(...)                                                                           \
    template void MapLuma<PackedYuv::Layout<__VA_ARGS__>>(const PixelTables::Table&, const ConstPlane&,     \
                                                          const Plane&, std::uint32_t, std::uint32_t);      \
    template void ShiftChroma<PackedYuv::Layout<__VA_ARGS__>>(const std::array<int, 3>&, const ConstPlane&, \
                                                              const Plane&, std::uint32_t, std::uint32_t);
#define PACKED_PASSES_INSTANTIATE()            \
    PACKED_PASSES_LAYOUT(3, 0, 1, 2, -1)       \
    PACKED_PASSES_LAYOUT(3, 2, 1, 0, -1)       \
    PACKED_PASSES_LAYOUT(4, 0, 1, 2, 3)        \
    PACKED_PASSES_LAYOUT(4, 2, 1, 0, 3)

/*
 * Lays a loaded picture over a frame with an opacity, reusing one prepared texture while the frame
 * size and settings stay the same. Processing clones the picture, turns it if its orientation
 * differs from the frame's, brings it to the frame's format and size, and blends it into a copy of
 * the frame. The steps share the cached texture, its frame size and the turned flag. The flag must
 * be settled before the blend position is asked for, and the texture must have its final size
 * before the blend offsets are computed.
 */
#include <StockFx/EffectTexture.h>

#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace Stock {

namespace TextureDetail {

SP<IOneInputEffectVideo> MakeOne(const IEffectFactory& factory, const std::string& classId)
{
    return factory.CreateOneInputEffect(classId, ImplNames::DEFAULT, SP<IRefCountable>());
}

// The transpose's angle as quarter turns: a non-zero multiple of 90 counts as degrees.
int QuarterTurns(int angle)
{
    // Both notations end in 0 to 3: 270 gives 3, and -90 gives -1, which the added 4 turns into 3.
    // Values such as 1 or 2 are taken as quarter turns already.
    if (angle != 0 && angle % 90 == 0)
        angle /= 90;
    return ((angle % 4) + 4) % 4;
}

}  // namespace TextureDetail

SP<IOneInputEffectVideo> EffectTexture::Create(const SP<const IEffectFactory>& effectFactory,
                                               const SP<const IFactoryDataVideo>&)
{
    return SP<IOneInputEffectVideo>(new EffectTexture(*effectFactory));
}

EffectTexture::EffectTexture(const IEffectFactory& factory)
    : m_converter(TextureDetail::MakeOne(factory, SettingsColorspaceConverter::CLASS_ID)),
      m_resizer(TextureDetail::MakeOne(factory, SettingsResizer::CLASS_ID))
{
    const SP<ITwoInputEffectVideo> blender = factory.CreateTwoInputEffect(
        SettingsEffectImageBlender::CLASS_ID, ImplNames::DEFAULT, SP<IRefCountable>());
    // The cast yields null for a blender without the interface, which the check below turns into
    // an exception, so later code can rely on m_blender.
    m_blender = SP<IBlend>(dynamic_cast<IBlend*>(blender.get()));
    if (!m_blender)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException(GetEffectId() + ": the image blender offers no IBlend")));
    m_flip = TextureDetail::MakeOne(factory, SettingsEffectFlip::CLASS_ID);
    m_transpose = TextureDetail::MakeOne(factory, SettingsEffectTranspose::CLASS_ID);
    m_loader = TextureDetail::MakeOne(factory, SettingsEffectVideoGenerator::CLASS_ID);
    m_pad = TextureDetail::MakeOne(factory, SettingsEffectPad::CLASS_ID);
}

EffectTexture::~EffectTexture()
{
    // The texture first, then the sub-effects in reverse order of creation.
    m_texture.reset();
    m_pad.reset();
    m_loader.reset();
    m_transpose.reset();
    m_flip.reset();
    m_blender.reset();
    m_resizer.reset();
    m_converter.reset();
}

void EffectTexture::Reset()
{
    m_texture.reset();
    // No real format equals -1, so the next conversion configures the converter again.
    m_converterFormat = -1;
    m_frameInfo = Conf::FrameInfo{0, 0, 0, 0};
}

void EffectTexture::SetSettings(const SettingsEffectTexture& settings)
{
    // The base call comes first because s refers to the kept settings, which must already be the
    // new ones when they are passed on.
    EffectStockOneInput::SetSettings(settings);
    const SettingsEffectTexture& s = GetCurrentSettings();
    m_flip->SetSettings(static_cast<const Settings&>(s.Flip));
    m_transpose->SetSettings(static_cast<const Settings&>(s.Transpose));
    m_loader->SetSettings(static_cast<const Settings&>(s.TEXTURE));
}

bool EffectTexture::IsSettingsEmpty() const
{
    const SettingsEffectTexture& s = GetCurrentSettings();
    // With no picture name or a near-zero opacity, Process returns before any sub-effect runs.
    return s.TEXTURE.Name.empty() || std::fabs(s.Alpha) <= 1e-5;
}

std::pair<double, double> EffectTexture::GetBlendPosition() const
{
    const SettingsEffectTexture& s = GetCurrentSettings();
    double x = s.PosX;
    double y = s.PosY;
    // The flips run only together with the turn, so an unturned texture takes the position as set,
    // whatever the flip settings say.
    if (!m_turned)
        return {x, y};
    switch (TextureDetail::QuarterTurns(s.Transpose.Angle)) {
        case 1:
            // For one quarter turn, position (0.2, 0.1) becomes (0.9, 0.2); a horizontal flip then
            // makes it (0.1, 0.2).
            x = 1 - s.PosY;
            y = s.PosX;
            break;
        case 2:
            x = 1 - s.PosX;
            y = 1 - s.PosY;
            break;
        case 3:
            x = s.PosY;
            y = 1 - s.PosX;
            break;
        default:
            break;
    }
    if (s.Flip.Horizontal)
        x = 1 - x;
    if (s.Flip.Vertical)
        y = 1 - y;
    return {x, y};
}

void EffectTexture::ProcessStock(SP<IDataVideo>& frame)
{
    // Read now, because frame is replaced by the blended copy below and the stamps are put back on
    // that.
    const std::int64_t pts = frame->GetPts();
    const std::int64_t time = frame->GetTime();
    const Conf::FrameInfo info = *frame->GetFrameInfo();
    if (info != m_frameInfo) {
        m_frameInfo = info;
        m_texture.reset();
    }
    if (!m_texture) {
        SP<IDataVideo> picture;
        m_loader->Process(picture);
        // Without a picture the frame stays as it is, and as m_texture is still null the next
        // frame asks the loader again.
        if (!picture)
            return;
        // A copy of its own: tiling narrows the texture and the flips work in place, and the loader
        // hands the same picture out again for the next texture.
        m_texture = picture->Clone(IDataVideo::CopyDataCompact);
        const Conf::FrameInfo& t = *m_texture->GetFrameInfo();
        // A square picture or a square frame never causes a turn.
        if ((info.height > info.width && t.height < t.width) ||
            (info.height < info.width && t.height > t.width)) {
            m_turned = true;
            m_transpose->Process(m_texture);
            m_flip->Process(m_texture);
        } else {
            m_turned = false;
        }
    }
    // These steps run for every frame, not only a new texture, since the pixel format may change
    // while the size does not. Each returns early when the texture already fits.
    ConvertTexture(frame->GetPixelFormat());
    if (GetCurrentSettings().ResizeMode == 1)
        TileTexture(info);
    ResizeTexture(info);
    SetBlender();
    // Blending into a copy keeps the picture out of the frame the caller passed in, which others
    // may still hold.
    frame = frame->Clone(IDataVideo::CopyDataCompact);
    m_blender->Process(frame, m_texture);
    frame->SetPts(pts);
    frame->SetTime(time);
}

void EffectTexture::ConvertTexture(int format)
{
    if (m_texture->GetPixelFormat() == format)
        return;
    if (format != m_converterFormat) {
        m_converterFormat = format;
        SettingsColorspaceConverter settings({format}, true);
        settings.SetPadColor(0, 0, 0);
        m_converter->SetSettings(settings);
    }
    m_converter->Process(m_texture);
}

void EffectTexture::TileTexture(const Conf::FrameInfo& frame)
{
    const auto [x, y] = GetBlendPosition();
    const Conf::FrameInfo t = *m_texture->GetFrameInfo();
    // The position chooses which part survives: a texture 1000 wide on a frame 600 wide with x
    // 0.25 starts at column 100.
    if (t.width > frame.width)
        m_texture->SetRegion(static_cast<std::uint32_t>((t.width - frame.width) * x), 0, frame.width,
                             t.height);
    // Read again so that the cut in height keeps the width just set.
    const Conf::FrameInfo narrowed = *m_texture->GetFrameInfo();
    if (narrowed.height > frame.height)
        m_texture->SetRegion(0, static_cast<std::uint32_t>((narrowed.height - frame.height) * y),
                             narrowed.width, frame.height);
    const Conf::FrameInfo cut = *m_texture->GetFrameInfo();
    if (cut.width == frame.width && cut.height == frame.height)
        return;
    const std::int64_t dw = static_cast<std::int64_t>(frame.width) - cut.width;
    const std::int64_t dh = static_cast<std::int64_t>(frame.height) - cut.height;
    const auto left = static_cast<std::int64_t>(x * static_cast<double>(dw));
    const auto top = static_cast<std::int64_t>(y * static_cast<double>(dh));
    // Right and bottom take what left and top leave, so the margins add up exactly: 5 missing
    // columns at x 0.5 become 2 and 3.
    const CropInfo margins(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(dw - left),
                           static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(dh - top));
    m_pad->SetSettings(SettingsEffectPad(margins, SettingsEffectPad::PAD_TILE));
    m_pad->Process(m_texture);
}

void EffectTexture::ResizeTexture(const Conf::FrameInfo& frame)
{
    const Conf::FrameInfo t = *m_texture->GetFrameInfo();
    // Odd sizes are rounded up, 601 to 602, so the texture still covers the frame.
    const int width = static_cast<int>(frame.width + frame.width % 2);
    const int height = static_cast<int>(frame.height + frame.height % 2);
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SIZE;
    // If either side is too short, both are set and the picture's proportions may change.
    if (t.width < frame.width || t.height < frame.height) {
        settings.Fit = SettingsResizer::MODE_SIZE;  // not a fit of its own: stretched to the size given
        settings.Width = width;
        settings.Height = height;
    } else if (t.width > frame.width + 5 && t.height > frame.height + 5) {
        settings.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
        // Cross-multiplying in 64 bits compares the proportions without division or overflow. A
        // 2000x1500 texture on a 1000x600 frame gives 1500000 > 1200000, so the width is fixed at
        // 1000; at that scale the height is 750 and still covers the frame.
        const bool taller = std::uint64_t{t.height} * frame.width > std::uint64_t{t.width} * frame.height;
        settings.Width = taller ? width : -1;
        settings.Height = taller ? -1 : height;
    } else {
        // The texture covers the frame and exceeds it by at most 5 pixels on at least one side; it
        // stays as it is, and the blend offset deals with the overhang.
        return;
    }
    settings.AspectNum = 1;
    settings.AspectDen = 1;
    settings.Method = SettingsResizer::METHOD_BICUBIC;
    m_resizer->SetSettings(settings);
    m_resizer->Process(m_texture);
}

void EffectTexture::SetBlender()
{
    const SettingsEffectTexture& s = GetCurrentSettings();
    const auto [x, y] = GetBlendPosition();
    const Conf::FrameInfo t = *m_texture->GetFrameInfo();
    // The overhang is shared out by position: 750 rows over 600 at y 0.5 give an offset of -75.
    // Converting to double first keeps the unsigned difference from wrapping.
    const double dx = static_cast<double>(t.width) - m_frameInfo.width;
    const double dy = static_cast<double>(t.height) - m_frameInfo.height;
    const SettingsEffectImageBlender settings(
        -static_cast<int>(std::trunc(x * dx)), -static_cast<int>(std::trunc(y * dy)),
        static_cast<int>(std::round(s.Alpha * 255 / 100)), SettingsEffectImageBlender::BLEND_ALPHA_OVER);
    // Called for every frame, so unchanged settings are not given again.
    if (!(m_blender->GetBlendSettings() == settings))
        m_blender->SetBlendSettings(settings);
}

}  // namespace Stock
}  // namespace Proc
}  // namespace Zelbor

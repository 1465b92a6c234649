/*
 * Keeps a crop frame in line with a chosen aspect ratio and turns it into one crop effect on the
 * document. Nearly everything meets in ApplyPreset: construction, a newly painted frame, a preset
 * arriving on the bus and the end of a crop all go through it, and it sets ratio, frame and preset
 * before announcing them. A turned orientation carries over from one fixed preset to the next
 * until Custom resets it. DoCropImpl reads the frame, the preset and keep-ratio, so it resets them
 * only after the effect has been handed over.
 */
#include <TirvaneCrop/DrawingTool/DrawingToolCrop.h>
#include <TirvaneCrop/IObjectsConnectorID.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsEffectCrop.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

namespace {

// Width over height of each preset; Custom has none.
const std::map<Preset, double> g_presetsRatio = {
    {Square, 1.0}, {Phone, 1.5}, {Video, 4.0 / 3.0}, {Rudid, 1.25}, {SocialNetworks, 16.0 / 9.0},
    {Tablet, 1.6},
};

// The application's busy cursor for the length of a scope.
class BusyCursorScope
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // does it even when an exception leaves the scope, and copying is deleted because a copy would
    // restore twice.
    BusyCursorScope() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursorScope() { QApplication::restoreOverrideCursor(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;
};

}  // namespace

DrawingToolCrop::DrawingToolCrop(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolCropBase(view, drawer)
{
    // Registers the type under the unqualified name that the SIGNAL and SLOT strings use; queued
    // delivery looks argument types up by that name.
    qRegisterMetaType<Preset>("Preset");
    using Util::ObjectsConnector;
    ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_PRESET_CHANGED, this,
                                       SLOT(ApplyPreset(Preset)));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_KEEP_RATIO_CHANGED, this,
                                       SLOT(OnKeepRatioChange(bool)));
    ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_AREA_ROTATE, this, SLOT(OnRotateCropArea()));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::CROP_PRESET_CHANGED, this,
                                      SIGNAL(cropPresetChanged(Preset)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::CROP_KEEP_RATIO_CHANGED, this,
                                      SIGNAL(keepRatioChanged(bool)));
    // Comes after the registrations because it already emits the preset and keep-ratio signals.
    // The tool starts with the whole image as its frame.
    ApplyPreset(Custom);
    SetFrameCursor(QCursor(QPixmap(QStringLiteral(":/TirvaneCrop/Cursors/normal.png")), 6, 6));
}

DrawingToolCrop::~DrawingToolCrop() = default;

SP<IDrawingTool> DrawingToolCrop::Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolCrop(view, drawer));
}

Preset DrawingToolCrop::GetPreset() const
{
    return m_preset;
}

// Custom frees the ratio and takes the whole image; the others lock the ratio and centre the
// largest frame that fits. Video on 6000 x 4000 gives 5333 x 4000 at x = 333.5, which is how a
// frame comes to start on a half pixel.
void DrawingToolCrop::ApplyPreset(Preset preset)
{
    const QRectF image = GetImageRect();
    const double W = image.width();
    const double H = image.height();
    float ratio = 0.0f;
    if (preset == Custom) {
        UpdateKeepRatio(false);
        // An image without height gets ratio 1 instead of a division by zero.
        SetKeepRatioValue(H != 0 ? static_cast<float>(W / H) : 1.0f);
        m_orientation = true;
        // Reached when Custom arrives while OnKeepRatioChange is announcing it: the preset becomes
        // Custom, but the early return leaves the user's frame as it is.
        if (m_announcingCustom) {
            m_preset = Custom;
            emit cropPresetChanged(Custom);
            emit keepRatioChanged(false);
            return;
        }
        SetFrameArea(image);
    } else {
        const auto entry = g_presetsRatio.find(preset);
        // A value without a ratio leaves before anything is changed or announced.
        if (entry == g_presetsRatio.end())
            return;
        UpdateKeepRatio(true);
        const double r = entry->second;
        // Portrait images use the inverse, so Phone is 1.5 on a landscape image and about 0.667 on
        // a portrait one. A turned frame inverts it once more.
        ratio = static_cast<float>(W < H ? 1.0 / r : r);
        if (!m_orientation)
            ratio = 1.0f / ratio;
        SetKeepRatioValue(ratio);
        int h = static_cast<int>(H);
        int w = qRound(static_cast<float>(h) * ratio);
        // Full height is tried first. Tablet on 6000 x 4000 would be 6400 wide, so the width
        // becomes 6000 and the height 3750.
        if (w > W) {
            w = static_cast<int>(W);
            h = qRound(static_cast<float>(w) / ratio);
        }
        SetFrameArea(QRectF((W - w) / 2.0, (H - h) / 2.0, w, h));
    }
    // Stored before the signals go out, so a receiver that calls GetPreset sees the new value.
    m_preset = preset;
    emit cropPresetChanged(preset);
    emit keepRatioChanged(IsKeepRatio());
}

void DrawingToolCrop::OnKeepRatioChange(bool keep)
{
    UpdateKeepRatio(keep);
    if (keep)
        return;
    // The panel shows Custom; the frame and the preset it came from stay as they are.
    m_announcingCustom = true;
    // The flag covers only calls made while this emit runs.
    emit cropPresetChanged(Custom);
    m_announcingCustom = false;
}

void DrawingToolCrop::OnRotateCropArea()
{
    // The preset itself stays; the next fixed preset applied reads the flipped flag and comes out
    // turned as well.
    m_orientation = !m_orientation;
    RotateFrameInternal();
}

void DrawingToolCrop::OnFramePaintStartedInternal()
{
    ApplyPreset(Custom);
}

void DrawingToolCrop::DoCropImpl()
{
    {
        BusyCursorScope busy;
        const QRect area = GetFrameArea();
        std::int32_t W = 0;
        std::int32_t H = 0;
        m_drawer->GetImageSize(-1, W, H);
        const int x = std::max(0, std::min(area.left(), W - 1));
        const int y = std::max(0, std::min(area.top(), H - 1));
        // A frame that starts on a half pixel may reach one pixel past the image once rounded: the crop
        // keeps to the image.
        const int width = std::max(1, std::min(area.right() - area.left() + 1, W - x));
        // QRect's bottom() is the last row inside, hence the + 1. Rows 0 to 4000 on an image 4000
        // high would make 4001 and are cut to 4000; the result is at least 1.
        const int height = std::max(1, std::min(area.bottom() - area.top() + 1, H - y));

        // The limits above keep x and y at 0 or more and both sizes at 1 or more, so the casts to
        // unsigned can't wrap.
        const Proc::SettingsEffectCrop crop(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                            static_cast<std::uint32_t>(width),
                                            static_cast<std::uint32_t>(height));
        DovizIded::EffectsSettings package(
            DovizIded::IEffectSettings::ConstPtr(new DovizIded::CropSettings(crop)));

        using Statistics = DovizIded::IStatisticsEventHandler;
        // A reference into the package, so it has to be filled before the package is applied.
        DovizIded::StatisticSettings& statistics = package.GetStatisticSettings();
        statistics.SetName(Statistics::NAME_CROP);
        if (m_preset != Custom) {
            statistics.AddSetting(Statistics::KEY_PRESET_APPLIED, Statistics::VAL_YES);
            statistics.AddSetting(Statistics::KEY_PRESET_NAME, PresetName.at(m_preset));
        } else {
            statistics.AddSetting(Statistics::KEY_PRESET_APPLIED, Statistics::VAL_NO);
        }
        // Uses the limited size, whose height is never 0, with one decimal: 5333 x 4000 is sent as
        // 1.3.
        statistics.AddSetting(
            Statistics::KEY_CROP_WIDTH_TO_HEIGHT,
            QStringLiteral("%1").arg(static_cast<double>(width) / height, 0, 'f', 1).toStdString());
        statistics.AddSetting(Statistics::KEY_SAVE_PROPORTION,
                              IsKeepRatio() ? Statistics::VAL_YES : Statistics::VAL_NO);
        statistics.SetEffectNames({Proc::SettingsEffectCrop::CLASS_ID});

        m_drawer->ApplyEffectsSettings(package, {});
    }
    // Must follow the statistics, since it sets the preset to Custom and switches keep-ratio off.
    // The busy cursor is already gone by then.
    ApplyPreset(Custom);
}

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor

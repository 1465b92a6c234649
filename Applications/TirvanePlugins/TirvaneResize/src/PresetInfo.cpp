/*
 * Holds the table of size presets and the object behind each entry, which turns one stored pair of
 * sides into a width, a height and a caption for either orientation. Sides stay in the preset's
 * own unit, and the resize panel converts them to pixels. ResizePresetsWidget builds its buttons
 * from g_Presets and afterwards finds a preset by its position, so the order of the table carries
 * meaning.
 */
#include <TirvaneResize/PresetInfo.h>

#include <QCoreApplication>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

namespace {

using UOM = DovizIded::ResizeSettings::SizeUOM;

// These texts are also the keys GetName looks up in the "UOM" translation context, leading space
// included, so an edit here parts them from their translations.
const QString PX = QStringLiteral(" px");
const QString PRC = QStringLiteral(" %");
const QString CM = QStringLiteral(" cm");
const QString INCHES = QStringLiteral(" inches");
const QString A4 = QStringLiteral("A4 (");
const QString A5 = QStringLiteral("A5 (");
const QString A6 = QStringLiteral("A6 (");
const QString A7 = QStringLiteral("A7 (");
const QString MULTIPLICATION_SIGN = QString::fromUtf8("\u00d7");

std::shared_ptr<PresetInfo> Preset(UOM uom, double width, double height, bool main, const QString& suffix,
                                   const QString& prefix = QString())
{
    return std::make_shared<PresetInfo>(uom, width, height, main, suffix, prefix);
}

}  // namespace

IPresetInfo::~IPresetInfo() = default;

PresetInfo::PresetInfo(DovizIded::ResizeSettings::SizeUOM uom, double width, double height, bool main,
                       QString suffix, QString prefix)
    : m_uom(uom),
      m_width(width),
      m_height(height),
      m_main(main),
      m_suffix(std::move(suffix)),
      m_prefix(std::move(prefix))
{
}

PresetInfo::~PresetInfo() = default;

// For the A4 preset and Horizontal the untranslated result is "A4 (29.7 × 21 cm)": the prefix
// opens the bracket and the suffix closes it.
QString PresetInfo::GetName(Orientation orientation, bool translate) const
{
    QString prefix = m_prefix;
    QString suffix = m_suffix;
    if (translate) {
        if (!prefix.isEmpty())
            prefix = QCoreApplication::translate("UOM", prefix.toUtf8().constData());
        suffix = QCoreApplication::translate("UOM", suffix.toUtf8().constData());
    }
    // Each arg fills the lowest marker left, so the sign, numbered %5, goes in last although it
    // stands between the two sides.
    return QStringLiteral("%1%2 %5 %3%4")
        .arg(prefix)
        .arg(GetWidth(orientation))
        .arg(GetHeight(orientation))
        .arg(suffix)
        .arg(MULTIPLICATION_SIGN);
}

// The stored order of the sides does not matter: 3 by 4 gives width 4 when Horizontal and 3
// otherwise.
double PresetInfo::GetWidth(Orientation orientation) const
{
    return orientation == Horizontal ? std::max(m_width, m_height) : std::min(m_width, m_height);
}

double PresetInfo::GetHeight(Orientation orientation) const
{
    return orientation == Horizontal ? std::min(m_width, m_height) : std::max(m_width, m_height);
}

DovizIded::ResizeSettings::SizeUOM PresetInfo::GetUOM() const
{
    return m_uom;
}

bool PresetInfo::IsMain() const
{
    return m_main;
}

// Presets of one unit must stay together, since setupUI starts a new page whenever the unit
// differs from the entry before. A tile's picture goes by its place among the unit's main presets,
// so adding or moving a main one shifts the pictures of those after it.
const std::vector<std::shared_ptr<PresetInfo>> g_Presets = {
    Preset(UOM::Pixels, 640, 480, true, PX),
    Preset(UOM::Pixels, 800, 600, true, PX),
    Preset(UOM::Pixels, 1024, 768, true, PX),
    Preset(UOM::Pixels, 1280, 800, false, PX),
    Preset(UOM::Pixels, 1280, 960, true, PX),
    Preset(UOM::Pixels, 1680, 1050, false, PX),
    Preset(UOM::Pixels, 1920, 1200, true, PX),
    Preset(UOM::Pixels, 2048, 1536, true, PX),
    Preset(UOM::Pixels, 3200, 2400, false, PX),
    Preset(UOM::Percents, 75, 75, true, PRC),
    Preset(UOM::Percents, 50, 50, true, PRC),
    Preset(UOM::Percents, 25, 25, true, PRC),
    Preset(UOM::Centimeters, 3, 4, true, CM),
    Preset(UOM::Centimeters, 9, 13, true, CM),
    Preset(UOM::Centimeters, 10, 15, true, CM),
    Preset(UOM::Centimeters, 13, 18, false, CM),
    Preset(UOM::Centimeters, 15, 20, true, CM),
    Preset(UOM::Centimeters, 20, 25, false, CM),
    Preset(UOM::Centimeters, 20, 30, false, CM),
    Preset(UOM::Centimeters, 30, 45, false, CM),
    Preset(UOM::Centimeters, 21, 29.7, true, CM + ")", A4),
    Preset(UOM::Centimeters, 14.8, 21, true, CM + ")", A5),
    Preset(UOM::Centimeters, 10.5, 14.8, false, CM + ")", A6),
    Preset(UOM::Centimeters, 7.4, 10.5, false, CM + ")", A7),
    Preset(UOM::Inches, 2, 3, true, INCHES),
    Preset(UOM::Inches, 4, 6, true, INCHES),
    Preset(UOM::Inches, 5, 7, true, INCHES),
    Preset(UOM::Inches, 6, 8, true, INCHES),
    Preset(UOM::Inches, 8, 10, true, INCHES),
    Preset(UOM::Inches, 8, 12, true, INCHES),
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor

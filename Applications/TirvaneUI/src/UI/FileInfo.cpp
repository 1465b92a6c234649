/*
 * Builds a dialog with a two-column table of a document's file data and image metadata. The
 * constructor does nearly all the work: it translates the texts, rebuilds the tag and code tables,
 * reads the frame size and resolution, collects rows by section and then writes them with a
 * separator row between sections. Each raw tag value passes through a chain of converters that
 * either yields the text shown or drops the row. The tables and the size settings are shared by
 * all dialogs and refilled by each new one, so they must be set before any metadata is parsed.
 */
#include <TirvaneUI/UI/FileInfo.h>

#include "ui_FileInfo.h"

#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <FormatInfo/Format/FormatHelper.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Metadata/IImageMetadata.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Ratio.h>

#include <boost/rational.hpp>

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstdint>
#include <iomanip>
#include <iostream>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace FileInfoDetail {
namespace {

using Proc::IImageMetadata;
using SectionMap = std::map<int, std::vector<std::pair<QString, std::string>>>;

// Sections of the table, shown in ascending order.
constexpr int SECTION_GENERAL = 0;
// Only the order of the numbers counts, since the map of sections is walked by key: 0, 10, 30, 40.
// The gaps leave room for further sections.
constexpr int SECTION_FILE_TIME = 10;
constexpr int SECTION_CAMERA = 30;
constexpr int SECTION_IMAGE = 40;

// Texts of the dialog, translated again by every dialog built.
QString Location;
QString FileSize;
QString Dimensions;
QString Format;
QString FormatUnknown;
QString NA;
// Unit suffixes of the converted values.
QString S;
// The source texts of both suffixes begin with a space, so appending one to "50" gives "50 mm"
// directly.
QString MM;

// Exif tag names; several of them also name a dictionary.
const std::string Make = "Make";
const std::string Model = "Model";
const std::string FNumber = "FNumber";
const std::string ISOSpeedRatings = "ISOSpeedRatings";
const std::string ExposureTime = "ExposureTime";
const std::string Flash = "Flash";
const std::string FocalLength = "FocalLength";
const std::string FocalLengthIn35mmFilm = "FocalLengthIn35mmFilm";
const std::string Orientation = "Orientation";
const std::string ColorSpace = "ColorSpace";
const std::string XResolution = "XResolution";
const std::string YResolution = "YResolution";
const std::string ResolutionUnit = "ResolutionUnit";
const std::string Contrast = "Contrast";
const std::string Saturation = "Saturation";
const std::string Sharpness = "Sharpness";
const std::string ExposureMode = "ExposureMode";
const std::string WhiteBalance = "WhiteBalance";
const std::string DigitalZoomRatio = "DigitalZoomRatio";
const std::string LightSource = "LightSource";
const std::string SceneCaptureType = "SceneCaptureType";
const std::string SubjectDistanceRange = "SubjectDistanceRange";
// A dictionary shared by Contrast and Sharpness.
const std::string NormalSoftHard = "NormalSoftHard";

// Turns a metadata value into the text shown, in place; false when the value cannot be shown.
class ValueConverterBase
{
public:
    // What param holds depends on the converter: the suffix for ValueConverterConcat, the
    // dictionary's name for ValueConverterReplace, and nothing for the others.
    explicit ValueConverterBase(std::string parameter = std::string()) : param(std::move(parameter)) {}
    // After false the caller throws the value away and drops the row, so an implementation need
    // not restore what it was given.
    virtual bool GetValue(std::string& value) const = 0;
    virtual ~ValueConverterBase() = default;

    std::string param;
};

// Reads a ratio ("n/d" or "n"), starting from 0/1.
bool ReadRatio(const std::string& value, boost::rational<long long>& ratio)
{
    ratio = boost::rational<long long>(0, 1);
    return Core::RatioFromString(value, ratio);
}

// A ratio in lowest terms: a whole number as that number, any other as "n/d".
class ValueConverterReduce : public ValueConverterBase
{
public:
    static std::shared_ptr<ValueConverterBase> Create() { return std::make_shared<ValueConverterReduce>(); }

    bool GetValue(std::string& value) const override
    {
        try {
            boost::rational<long long> ratio;
            if (!ReadRatio(value, ratio))
                return false;
            // boost::rational keeps itself in lowest terms, so "100/2" becomes "50" and "10/600"
            // stays a fraction of 1 and 60.
            value =
                ratio.denominator() == 1 ? std::to_string(ratio.numerator()) : Core::StringFromRatio(ratio);
            return true;
        } catch (...) {
            // Anything thrown on the way, such as boost's exception for a zero denominator, only
            // costs this row and does not stop the dialog from being built.
            return false;
        }
    }
};

// Appends a suffix.
class ValueConverterConcat : public ValueConverterBase
{
public:
    explicit ValueConverterConcat(std::string suffix) : ValueConverterBase(std::move(suffix)) {}
    static std::shared_ptr<ValueConverterBase> Create(const std::string& suffix)
    {
        return std::make_shared<ValueConverterConcat>(suffix);
    }

    bool GetValue(std::string& value) const override
    {
        // Belongs at the end of a chain: a ratio converter placed after it would be handed the
        // suffix together with the number.
        value += param;
        return true;
    }
};

// Replaces a code, read from the value's leading integer, by its text in a dictionary.
class ValueConverterReplace : public ValueConverterBase
{
public:
    explicit ValueConverterReplace(std::string dictionary) : ValueConverterBase(std::move(dictionary)) {}
    static std::shared_ptr<ValueConverterBase> Create(const std::string& dictionary)
    {
        return std::make_shared<ValueConverterReplace>(dictionary);
    }
    // Must run before the first GetValue(); while the map is empty every lookup fails and the rows
    // concerned are dropped.
    static void InitDictionary();

    bool GetValue(std::string& value) const override
    {
        const auto dictionary = s_replaceMap.find(param);
        if (dictionary == s_replaceMap.end())
            return false;
        int code = 0;
        try {
            // std::stoi skips leading blanks and stops at the first character that is no digit, so
            // "16 abc" gives 16. It throws when there is no number at all or when it does not fit
            // an int.
            code = std::stoi(value, nullptr, 10);
        } catch (...) {
            return false;
        }
        // A code without a text drops the row, so no bare number is shown to the user.
        const auto text = dictionary->second.find(code);
        if (text == dictionary->second.end())
            return false;
        // Values travel as UTF-8 strings until FillTable() turns them back into QString.
        value = Util::QStringToUtf8(text->second);
        return true;
    }

    static std::map<std::string, std::map<int, QString>> s_replaceMap;
};

std::map<std::string, std::map<int, QString>> ValueConverterReplace::s_replaceMap;

// A numeric punctuation with a chosen decimal point and no grouping.
template <class CharT>
class PunctFacet : public std::numpunct<CharT>
{
public:
    // Grouping is left to the base class, whose default is none.
    explicit PunctFacet(CharT point) : decimalPoint(point) {}

protected:
    CharT do_decimal_point() const override { return decimalPoint; }

private:
    CharT decimalPoint;
};

// A ratio as a decimal number with a fixed number of decimals and a point, whatever the locale.
class ValueConverterRatioToDecimal : public ValueConverterBase
{
public:
    explicit ValueConverterRatioToDecimal(int decimals) : precision(decimals) {}

    bool GetValue(std::string& value) const override
    {
        try {
            boost::rational<long long> ratio;
            if (!ReadRatio(value, ratio))
                return false;
            std::ostringstream stream;
            // The facet replaces the numeric punctuation of the copied locale, because it inherits
            // the id of std::numpunct. The locale owns the facet and deletes it, so the bare new
            // needs no matching delete.
            stream.imbue(std::locale(std::cout.getloc(), new PunctFacet<char>('.')));
            // The division is done in double, as an integer one would lose the decimals: with a
            // precision of 1, "28/10" gives "2.8" and "4" gives "4.0".
            stream << std::fixed << std::setprecision(precision)
                   << static_cast<double>(ratio.numerator()) / static_cast<double>(ratio.denominator());
            value = stream.str();
            return true;
        } catch (...) {
            return false;
        }
    }

    // Number of digits written after the point.
    int precision;
};

// A date as the metadata writes it ("yyyy:MM:dd HH:mm:ss") in the form of the user's locale; a text of
// another form is shown as it is.
class ValueConverterDateTime : public ValueConverterBase
{
public:
    static std::shared_ptr<ValueConverterBase> Create() { return std::make_shared<ValueConverterDateTime>(); }

    bool GetValue(std::string& value) const override
    {
        // Surrounding blanks are trimmed because the format has to match the whole text.
        const QDateTime time = QDateTime::fromString(QString::fromStdString(value).trimmed(),
                                                     QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (time.isValid())
            value = Util::QStringToUtf8(QLocale().toString(time, QLocale::ShortFormat));
        // True even when the text could not be read as a date, which is what keeps the original
        // text in the table.
        return true;
    }
};

// One row of the tag table: its section, its label and the conversions of its value, in order.
struct ItemLoc
{
    // Needed by operator[] of the map, which first creates an empty entry and then has it
    // assigned.
    ItemLoc() = default;
    ItemLoc(int rowSection, QString rowLabel) : section(rowSection), label(std::move(rowLabel)) {}

    // Returns the item itself, so that converters can be chained:
    // ItemLoc(...)(reduce())(concat(s)) stores the reduction first and the suffix second, and they
    // run in that order.
    ItemLoc& operator()(std::shared_ptr<ValueConverterBase> converter)
    {
        converters.push_back(std::move(converter));
        return *this;
    }

    int section = 0;
    QString label;
    // May be empty; the stored text is then shown unchanged.
    std::vector<std::shared_ptr<ValueConverterBase>> converters;
};

// Maps a tag name to its row. It is also the filter for the metadata: a tag that is not listed
// here is not shown.
std::map<std::string, ItemLoc> g_itemLocList;

// The document frame the dialog describes.
struct DefaultSizeSttings
{
    // Zero in either dimension means that no size is known, and the dialog then shows "n/a".
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // The resolution as a decimal integer; empty when the document has none.
    std::string resolutionText;
};

// Set anew by the FileInfo constructor; ParseFileInfoPropertyTag() reads the resolution from here.
DefaultSizeSttings g_SizeSettings;

// Fills g_itemLocList for the current language. S and MM are copied into the converters here, so
// they must have been translated before the call.
void InitItemLocList()
{
    const std::string s = Util::QStringToUtf8(S);
    const std::string mm = Util::QStringToUtf8(MM);
    const auto replace = [](const std::string& dictionary) {
        return ValueConverterReplace::Create(dictionary);
    };
    const auto reduce = [] { return ValueConverterReduce::Create(); };
    const auto concat = [](const std::string& suffix) { return ValueConverterConcat::Create(suffix); };
    const auto date = [] { return ValueConverterDateTime::Create(); };

    // Built aside and moved in whole, so labels from an earlier dialog's language do not linger.
    std::map<std::string, ItemLoc> list;
    list[Conf::IFormatFile::TAG_FILE_CREATE_TIME] =
        ItemLoc(SECTION_FILE_TIME, QObject::tr("Date created"))(date());
    list[Conf::IFormatFile::TAG_FILE_MODIFY_TIME] =
        ItemLoc(SECTION_FILE_TIME, QObject::tr("Date modified"))(date());
    list[Make] = ItemLoc(SECTION_CAMERA, QObject::tr("Camera maker"));
    list[Model] = ItemLoc(SECTION_CAMERA, QObject::tr("Camera model"));
    // One decimal, so a stored "28/10" is shown as "2.8".
    list[FNumber] =
        ItemLoc(SECTION_CAMERA, QObject::tr("F number"))(std::make_shared<ValueConverterRatioToDecimal>(1));
    list[ISOSpeedRatings] = ItemLoc(SECTION_CAMERA, QObject::tr("ISO"));
    // "10/600" is first reduced to "1/60" and then becomes "1/60 s".
    list[ExposureTime] = ItemLoc(SECTION_CAMERA, QObject::tr("Exposure time"))(reduce())(concat(s));
    list[Flash] = ItemLoc(SECTION_CAMERA, QObject::tr("Flash mode"))(replace(Flash));
    list[FocalLength] = ItemLoc(SECTION_CAMERA, QObject::tr("Focal length"))(reduce())(concat(mm));
    list[FocalLengthIn35mmFilm] =
        ItemLoc(SECTION_CAMERA, QObject::tr("Focal length in 35mm"))(reduce())(concat(mm));
    list[LightSource] = ItemLoc(SECTION_CAMERA, QObject::tr("Light source"))(replace(LightSource));
    list[SceneCaptureType] = ItemLoc(SECTION_CAMERA, QObject::tr("Scene capture"))(replace(SceneCaptureType));
    list[SubjectDistanceRange] =
        ItemLoc(SECTION_CAMERA, QObject::tr("Subject distance range"))(replace(SubjectDistanceRange));
    list[Orientation] = ItemLoc(SECTION_IMAGE, QObject::tr("Orientation"))(replace(Orientation));
    list[ColorSpace] = ItemLoc(SECTION_IMAGE, QObject::tr("Color space"))(replace(ColorSpace));
    list[ResolutionUnit] = ItemLoc(SECTION_IMAGE, QObject::tr("Resulution unit"))(replace(ResolutionUnit));
    list[XResolution] = ItemLoc(SECTION_IMAGE, QObject::tr("X resolution"))(reduce());
    list[YResolution] = ItemLoc(SECTION_IMAGE, QObject::tr("Y resolution"))(reduce());
    // Contrast and Sharpness use the same words and therefore share one dictionary; Saturation has
    // its own.
    list[Contrast] = ItemLoc(SECTION_IMAGE, QObject::tr("Contrast"))(replace(NormalSoftHard));
    list[Saturation] = ItemLoc(SECTION_IMAGE, QObject::tr("Saturation"))(replace(Saturation));
    list[Sharpness] = ItemLoc(SECTION_IMAGE, QObject::tr("Sharpness"))(replace(NormalSoftHard));
    list[ExposureMode] = ItemLoc(SECTION_IMAGE, QObject::tr("Exposure mode"))(replace(ExposureMode));
    list[WhiteBalance] = ItemLoc(SECTION_IMAGE, QObject::tr("White balance"))(replace(WhiteBalance));
    // No converter: the text from the metadata is shown as it stands.
    list[DigitalZoomRatio] = ItemLoc(SECTION_IMAGE, QObject::tr("Digital zoom"));
    g_itemLocList = std::move(list);
}

// Fills the dictionaries for the current language. Their keys must equal the names given to
// replace() in InitItemLocList(), since a row whose dictionary is not found is dropped.
void ValueConverterReplace::InitDictionary()
{
    std::map<std::string, std::map<int, QString>> dictionaries;
    // Exif flash codes are sums of flags, but they are looked up as whole numbers: 73 is 64 + 8 +
    // 1, for red-eye reduction, compulsory and fired. A combination that is not listed, such as 2,
    // gives no row.
    dictionaries[Flash] = {
        {0, QObject::tr("No flash")},
        {1, QObject::tr("Fired")},
        {5, QObject::tr("Fired, return light not detected")},
        {7, QObject::tr("Fired, return light detected")},
        {8, QObject::tr("Yes, did not fire")},
        {9, QObject::tr("Yes, compulsory")},
        {13, QObject::tr("Yes, compulsory, return light not detected")},
        {15, QObject::tr("Yes, compulsory, return light detected")},
        {16, QObject::tr("No, compulsory")},
        {20, QObject::tr("No, did not fire, return light not detected")},
        {24, QObject::tr("No, auto")},
        {25, QObject::tr("Yes, auto")},
        {29, QObject::tr("Yes, auto, return light not detected")},
        {31, QObject::tr("Yes, auto, return light detected")},
        {32, QObject::tr("No flash function")},
        {48, QObject::tr("No, no flash function")},
        {65, QObject::tr("Yes, red-eye reduction")},
        {69, QObject::tr("Yes, red-eye reduction, return light not detected")},
        {71, QObject::tr("Yes, red-eye reduction, return light detected")},
        {73, QObject::tr("Yes, compulsory, red-eye reduction")},
        {77, QObject::tr("Yes, compulsory, red-eye reduction, return light not detected")},
        {79, QObject::tr("Yes, compulsory, red-eye reduction, return light detected")},
        {80, QObject::tr("No, red-eye reduction")},
        {88, QObject::tr("No, auto, red-eye reduction")},
        {89, QObject::tr("Yes, auto, red-eye reduction")},
        {93, QObject::tr("Yes, auto, red-eye reduction, return light not detected")},
        {95, QObject::tr("Yes, auto, red-eye reduction, return light detected")},
    };
    dictionaries[Orientation] = {
        {1, QObject::tr("Normal")},
        {2, QObject::tr("Flipped horizontally")},
        {3, QObject::tr("Rotated 180 degrees")},
        {4, QObject::tr("Flipped vertically")},
        {5, QObject::tr("Flipped vertically and rotated 90 degrees")},
        {6, QObject::tr("Rotated 270 degrees")},
        {7, QObject::tr("Flipped vertically and rotated 270 degrees")},
        {8, QObject::tr("Rotated 90 degrees")},
    };
    // The codes are not consecutive; one that falls in a gap, such as 5, leaves the row out.
    dictionaries[LightSource] = {
        {0, QObject::tr("Unknown")},
        {1, QObject::tr("Daylight")},
        {2, QObject::tr("Fluorescent")},
        {3, QObject::tr("Tungsten (incandescent light)")},
        {4, QObject::tr("Flash")},
        {9, QObject::tr("Fine weather")},
        {10, QObject::tr("Cloudy weather")},
        {11, QObject::tr("Shade")},
        {12, QObject::tr("Daylight fluorescent (D 5700 - 7100K)")},
        {13, QObject::tr("Day white fluorescent (N 4600 - 5400K)")},
        {14, QObject::tr("Cool white fluorescent (W 3900 - 4500K)")},
        {15, QObject::tr("White fluorescent (WW 3200 - 3700K)")},
        {17, QObject::tr("Standard light A")},
        {18, QObject::tr("Standard light B")},
        {19, QObject::tr("Standard light C")},
        {20, QObject::tr("D55")},
        {21, QObject::tr("D65")},
        {22, QObject::tr("D75")},
        {23, QObject::tr("D50")},
        {24, QObject::tr("ISO studio tungsten")},
        {255, QObject::tr("Other light source")},
    };
    dictionaries[SceneCaptureType] = {
        {0, QObject::tr("Standard")},
        {1, QObject::tr("Landscape")},
        {2, QObject::tr("Portrait")},
        {3, QObject::tr("Night scene")},
    };
    dictionaries[SubjectDistanceRange] = {
        {0, QObject::tr("Unknown")},
        {1, QObject::tr("Macro")},
        {2, QObject::tr("Close view")},
        {3, QObject::tr("Distant view")},
    };
    dictionaries[ColorSpace] = {
        {1, QObject::tr("sRGB")},
        {2, QObject::tr("Adobe RGB")},
        {65535, QObject::tr("Uncalibrated")},
    };
    dictionaries[NormalSoftHard] = {
        {0, QObject::tr("Normal")},
        {1, QObject::tr("Soft")},
        {2, QObject::tr("Hard")},
    };
    dictionaries[Saturation] = {
        {0, QObject::tr("Normal")},
        {1, QObject::tr("Low")},
        {2, QObject::tr("High")},
    };
    dictionaries[ExposureMode] = {
        {0, QObject::tr("Auto")},
        {1, QObject::tr("Manual")},
        {2, QObject::tr("Auto bracket")},
    };
    dictionaries[WhiteBalance] = {
        {0, QObject::tr("Auto")},
        {1, QObject::tr("Manual")},
    };
    dictionaries[ResolutionUnit] = {
        {1, QObject::tr("none")},
        {2, QObject::tr("inch")},
        {3, QObject::tr("cm")},
    };
    // Replaces all dictionaries at once, so the texts shown come from a single language.
    s_replaceMap = std::move(dictionaries);
}

// Appends the shown rows of one metadata group to their sections; a tag already shown is skipped. Answers
// the table rows needed: one per row added and one per section created (its separator).
std::size_t ParseFileInfoPropertyTag(const Core::Property& info, const std::string& groupName,
                                     SectionMap& sections, std::set<std::string>& shownTags)
{
    // Two rows in one new section and one row in another give 2 + 1 + 1 + 1 = 5.
    std::size_t count = 0;
    if (!info.ChildExists(groupName))
        return count;
    const Core::Property& group = info[groupName];
    for (std::size_t index = 0; index < group.Count(); ++index) {
        const Core::Property& entry = group[index];
        const std::string tag = entry[IImageMetadata::TAG_NAME].GetString();
        const auto row = g_itemLocList.find(tag);
        if (row == g_itemLocList.end())
            continue;
        // A copy, so the converters can change it without touching the document's metadata.
        std::string value = entry[IImageMetadata::TEXT_VALUE].GetString();
        // Each converter works on the result of the one before. The first failure empties the
        // value and ends the chain, so a half-converted text is not shown.
        for (const auto& converter : row->second.converters)
            if (!converter->GetValue(value)) {
                value.clear();
                break;
            }
        // Stands before the resolution is replaced below: a document's resolution shows only if
        // the metadata holds a usable one too.
        if (value.empty())
            continue;
        // The open document's resolution replaces the stored one; a document without one keeps it.
        if ((tag == XResolution || tag == YResolution) && !g_SizeSettings.resolutionText.empty())
            value = g_SizeSettings.resolutionText;
        // The tag is noted only once it has a value to show, so an unusable entry in one group
        // does not keep a good one in a later group from appearing.
        if (!shownTags.insert(tag).second)
            continue;
        // The section is created only when a row is about to go into it, so there is no separator
        // without rows beneath it.
        auto section = sections.find(row->second.section);
        if (section == sections.end()) {
            section = sections.emplace(row->second.section, SectionMap::mapped_type()).first;
            ++count;
        }
        section->second.emplace_back(row->second.label, value);
        ++count;
    }
    return count;
}

// Writes label and value pairs into consecutive rows from row on; row ends behind the last one written.
void FillTable(QTableWidget* table, int& row, const std::vector<std::pair<QString, std::string>>& pairs)
{
    // The rows must exist already, so the table's row count is set before this is called. The
    // table takes ownership of the items.
    for (const auto& pair : pairs) {
        table->setItem(row, 0, new QTableWidgetItem(pair.first));
        table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(pair.second)));
        ++row;
    }
}

// Paints the cells as usual and a thin horizontal rule across the separator rows.
class CustomDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell is painted first so that the rule lies on top of its background.
        QStyledItemDelegate::paint(painter, option, index);
        // The painter is shared with the cells painted afterwards, so its pen is put back at the
        // end.
        const QPen saved = painter->pen();
        painter->setPen(pen);
        if (separatorRows.count(index.row())) {
            const QRect& rect = option.rect;
            // Halfway down the cell: with top 20 and bottom 39 the rule is drawn at 29.
            const int mid = (rect.top() + rect.bottom()) / 2;
            // Ends 5 pixels short of either edge. A separator row is a single cell spanning both
            // columns, so the line runs across the table without a break.
            painter->drawLine(rect.left() + 5, mid, rect.right() - 5, mid);
        }
        painter->setPen(saved);
    }

    QPen pen;
    // Table rows that get the rule; the constructor fills this in once the layout of the sections
    // is known.
    std::set<int> separatorRows;
};

}  // namespace
}  // namespace FileInfoDetail

// Builds the finished dialog in one pass; the table is not refilled later. The document is used
// without a check and must not be null.
FileInfo::FileInfo(std::shared_ptr<IWorkspaceController> document, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), RestorableGeometry(QPointer<QWidget>(this)), ui(new ::Ui::FileInfo)
{
    using namespace FileInfoDetail;
    ui->setupUi(this);
    QTableWidget* table = ui->tableWidget;
    table->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    table->setFocusPolicy(Qt::NoFocus);
    table->setColumnCount(2);

    // The texts have to be translated before InitItemLocList() runs, since it copies the unit
    // suffixes.
    Location = QObject::tr("Location");
    FileSize = QObject::tr("File Size");
    Dimensions = QObject::tr("Dimensions");
    Format = QObject::tr("Format");
    FormatUnknown = QObject::tr("Format unknown");
    NA = QObject::tr("n/a");
    S = QObject::tr(" s");
    MM = QObject::tr(" mm");

    InitItemLocList();
    ValueConverterReplace::InitDictionary();

    // A document without an editing core has no frame: no size and no resolution.
    g_SizeSettings = DefaultSizeSttings();
    if (const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer()) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        drawer->GetImageSize(-1, width, height);
        g_SizeSettings.width = static_cast<std::uint32_t>(width);
        g_SizeSettings.height = static_cast<std::uint32_t>(height);
        const double resolution = drawer->GetFrameInfo(-1).resolution;
        // A negative resolution counts as none and leaves the text empty, so the values stored in
        // the metadata are kept. Otherwise the fraction is cut off: 72.9 gives "72".
        if (resolution >= 0)
            g_SizeSettings.resolutionText = std::to_string(static_cast<long long>(resolution));
    }

    const Core::Property info = document->GetFileInfo();
    SectionMap sections;
    std::string fileName;
    std::size_t rowCount = 0;
    if (info.ChildExists(IImageMetadata::BASE_INFO_MAIN)) {
        // Creating the section here puts it into the map even before it has rows; it has the
        // lowest key and therefore comes first in the table.
        auto& general = sections[SECTION_GENERAL];
        std::string extension;
        std::string path;
        // These stay 0 unless the group lists the width and height tags. The tags only switch the
        // sizes on: the numbers come from the document's frame and not from the stored values.
        std::uint64_t width = 0;
        std::uint64_t height = 0;
        std::uint64_t size = 0;
        const Core::Property& group = info[IImageMetadata::BASE_INFO_MAIN];
        // The entries may come in any order, and one that is missing leaves its variable empty or
        // zero, which the rows below replace by a fallback text.
        for (std::size_t index = 0; index < group.Count(); ++index) {
            const Core::Property& entry = group[index];
            const std::string tag = entry[IImageMetadata::TAG_NAME].GetString();
            if (tag == Conf::IFormatFile::TAG_FILENAME)
                fileName = entry[IImageMetadata::TEXT_VALUE].GetString();
            else if (tag == Conf::IFormatFile::TAG_FILE_EXTENSION)
                extension = entry[IImageMetadata::TEXT_VALUE].GetString();
            else if (tag == Conf::IFormatFile::TAG_FILE_PATH)
                path = entry[IImageMetadata::TEXT_VALUE].GetString();
            else if (tag == Conf::IFormatCodecVideo::TAG_WIDTH)
                width = g_SizeSettings.width;
            else if (tag == Conf::IFormatCodecVideo::TAG_HEIGHT)
                height = g_SizeSettings.height;
            else if (tag == Conf::IFormatFile::TAG_FORMAT_FILE_SIZE)
                size = static_cast<std::uint64_t>(entry[IImageMetadata::VALUE].GetInt());
        }
        // Without a stored extension the one in the file name is used, and without a file name the
        // format is shown as unknown.
        if (extension.empty() && !fileName.empty())
            extension = ioPath(fileName).extension().utf8string();

        general.emplace_back(Location, path.empty() ? Util::QStringToUtf8(NA) : path);
        // A size of 0 is treated as not known.
        general.emplace_back(FileSize,
                             Util::QStringToUtf8(size ? Util::FormatFileSize(size, 1, 0, 1000) : NA));
        // Both dimensions are needed: 1920 and 1080 give "1920 × 1080 pixels", while a 0 in either
        // gives "n/a".
        const QString dimensions = width && height ? QStringLiteral("%1 %2 %3 %4")
                                                         .arg(width)
                                                         .arg(QChar(0x00D7))
                                                         .arg(height)
                                                         .arg(QObject::tr("pixels"))
                                                   : NA;
        general.emplace_back(Dimensions, Util::QStringToUtf8(dimensions));
        general.emplace_back(Format, extension.empty()
                                         ? Util::QStringToUtf8(FormatUnknown)
                                         : RudidUtil::FormatHelper::GetFormatNameForExtension(extension));
        // No separator is counted for this section, because it is always the first one.
        rowCount += general.size();
    }

    // Shared by both calls below, so a tag that occurs in both groups is shown once, with the
    // value from the file times, which are read first.
    std::set<std::string> shownTags;
    rowCount += ParseFileInfoPropertyTag(info, IImageMetadata::BASE_INFO_FILE_TIME, sections, shownTags);
    rowCount += ParseFileInfoPropertyTag(info, IImageMetadata::EXIF, sections, shownTags);
    // The first section shown has no separator above it.
    if (!sections.empty() && !sections.count(SECTION_GENERAL))
        --rowCount;

    // Must match what the loop below writes. With 4 general rows, 2 file times, 3 camera and 2
    // image rows it is 4 + (2 + 1) + (3 + 1) + (2 + 1) = 14. Without the general section the other
    // three give 10, less 1 for the separator not needed on top, so 9.
    table->setRowCount(static_cast<int>(rowCount));
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    std::set<int> separatorRows;
    int row = 0;
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        // A separator takes a row of its own, without items and joined over both columns. In the
        // example of 14 rows the separators are rows 4, 7 and 11.
        if (section != sections.begin()) {
            separatorRows.insert(row);
            table->setSpan(row, 0, 1, 2);
            ++row;
        }
        FillTable(table, row, section->second);
    }

    // The table is made the parent because setItemDelegate() does not take ownership.
    auto* delegate = new CustomDelegate(table);
    QColor color;
    color.setNamedColor(StyleProvider::Option(StyleProvider::FileInfoGridColorLine).toString());
    // A width of 0 makes a cosmetic pen, which stays one pixel wide under any scaling of the
    // painter. The line style follows the table's grid.
    delegate->pen =
        QPen(QBrush(color, Qt::SolidPattern), 0, table->gridStyle(), Qt::SquareCap, Qt::BevelJoin);
    delegate->separatorRows = separatorRows;
    table->setItemDelegate(delegate);

    setWindowTitle(QObject::tr("%1 File Info").arg(QString::fromStdString(fileName)));
    connect(ui->okButton, &QToolButton::clicked, this, &QDialog::accept);

    // The style is applied first, as it can change the size hints that adjustSize() works from.
    // The resulting size then becomes the minimum, and the settings are loaded only after that.
    ensurePolished();
    adjustSize();
    setMinimumSize(size());
    LoadSettings();
}

FileInfo::~FileInfo()
{
    // Done in the destructor so that it happens however the dialog was closed; the window and its
    // form still exist at this point.
    SaveSettings();
}

void FileInfo::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Translates the texts of the form only. Those in the table were set by the constructor, and
    // the next dialog built translates them anew.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

}  // namespace Tirvane
}  // namespace Zelbor

// The JPEG and TIFF panels of the save dialog: the quality mapping and its levels, the compression items,
// what the panels start from and what they store when they end.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/SaveOptions/JpegOptions.h>
#include <TirvaneUI/UI/Dialogs/SaveOptions/TiffOptions.h>

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Codecs/IFormatCodec.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTextDocumentFragment>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {
namespace {

namespace Tiff = RudidUtil::Settings::SaveOptions::Tiff;
using Statistics = DovizIded::IStatisticsEventHandler;

// Dereferences the application's settings manager without a check, so the application must exist
// before the first call. It returns the one store that the panels under test also use, not a copy,
// so a value set here is what the next panel reads.
App::ISettingsManager& Preferences()
{
    return *GetApplication().GetSettingsManager();
}

RudidUtil::IFormatSettings::List JpegList(int quality)
{
    return {SP<RudidUtil::IFormatSettings>(new RudidUtil::JpegFormatSettings(quality))};
}

RudidUtil::IFormatSettings::List TiffList(const std::string& compression)
{
    return {SP<RudidUtil::IFormatSettings>(new RudidUtil::TiffFormatSettings(compression))};
}

// Panels write their choice to the shared settings when they are destroyed, so each test would
// otherwise leave a value behind for the next one. Clearing both keys before and after every test
// keeps the tests independent of their order.
class SaveOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Quality 0 lies outside the range a panel accepts, so after this reset a panel given an
        // empty list starts from the default quality.
        Preferences().SetInt(JpegOptions::StoredQualityKey(), 0);
        Preferences().SetString(TiffOptions::StoredCompressionKey(), std::string());
    }
    // Runs after the test body, when its local panels have already ended and stored their choices,
    // so those late writes are cleared too.
    void TearDown() override { SetUp(); }

    // Finds the child by object name and type. The result is null if the panel's widget is
    // renamed, and the tests dereference it unchecked, so the name here must follow the panel's.
    static AbstractSliderWidget* Slider(const QWidget& panel)
    {
        return panel.findChild<AbstractSliderWidget*>(QStringLiteral("sliderQuality"));
    }
    static QComboBox* Combo(const QWidget& panel)
    {
        return panel.findChild<QComboBox*>(QStringLiteral("comboBoxCompressionAlgorithm"));
    }
    // Takes the first JPEG entry and skips settings of other formats. Without one it returns -1,
    // which matches none of the qualities the tests expect.
    static int QualityIn(const RudidUtil::IFormatSettings::List& list)
    {
        for (const auto& entry : list)
            if (const auto* jpeg = dynamic_cast<const RudidUtil::JpegFormatSettings*>(entry.get()))
                return jpeg->GetQuality();
        return -1;
    }
};

// The scales run in opposite directions: quality 1 is the best and sits at slider value 100,
// quality 32 is the lowest and sits at 1.
TEST_F(SaveOptionsTest, QualityMapsToSliderValuesAndBack)
{
    struct Row
    {
        int quality;
        int value;
    };
    for (const Row& row : {Row{1, 100}, Row{32, 1}, Row{16, 52}, Row{22, 32}, Row{4, 90}})
        EXPECT_EQ(JpegOptions::ValueForQuality(row.quality), row.value) << row.quality;
    // Several slider values share one quality, so the two directions are not exact inverses: value
    // 50 gives 16, yet 16 lies at 52. Values 0 and 1 both give 32, which keeps the lower end of
    // the slider inside the quality range.
    for (const Row& row : {Row{32, 0}, Row{32, 1}, Row{16, 50}, Row{22, 30}, Row{1, 100}})
        EXPECT_EQ(JpegOptions::QualityForValue(row.value), row.quality) << row.value;
}

TEST_F(SaveOptionsTest, LevelsFollowTheValue)
{
    struct Row
    {
        int value;
        const char* level;
    };
    // The rows sit on both sides of each boundary: 30 is still Low and 31 is Medium, 60 is still
    // Medium and 61 is High.
    for (const Row& row : {Row{0, "Low"}, Row{30, "Low"}, Row{31, "Medium"}, Row{60, "Medium"},
                           Row{61, "High"}, Row{100, "High"}})
        EXPECT_STREQ(JpegOptions::LevelName(row.value), row.level) << row.value;
}

TEST_F(SaveOptionsTest, JpegPanelShowsTheQualityOfTheList)
{
    struct Row
    {
        int quality;
        int value;
        const char* level;
    };
    for (const Row& row : {Row{1, 100, "High"}, Row{32, 1, "Low"}, Row{16, 52, "Medium"}}) {
        RudidUtil::IFormatSettings::List list = JpegList(row.quality);
        JpegOptions panel(list, nullptr);
        EXPECT_EQ(Slider(panel)->GetValue(), row.value);
        EXPECT_EQ(panel.GetQuality(), row.quality);
        EXPECT_EQ(panel.toString(), QStringLiteral("Quality (%1)").arg(row.level));
        // The accessible name is read as HTML and compared as plain text, so markup in it does not
        // matter, only the words.
        EXPECT_EQ(QTextDocumentFragment::fromHtml(Slider(panel)->accessibleName()).toPlainText(),
                  QStringLiteral("Quality: %1").arg(row.level));
        // A fresh map for each row, because the panel leaves an entry that is already there
        // untouched.
        std::map<std::string, std::string> parameters;
        panel.UpdateStatisticsParameters(parameters);
        EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_JPEG_SETTINGS], row.level);
    }
}

TEST_F(SaveOptionsTest, JpegChangeStoresTheMappedQualityAndShowsWhereItLies)
{
    struct Row
    {
        // The value the slider is moved to, the quality that results, and the value the slider
        // then settles on. The level belongs to the settled value: 30 alone would be Low, but it
        // settles on 32, which is Medium.
        int moved;
        int stored;
        int shown;
        const char* level;
    };
    // 30 maps to 22, which lies at 32: the panel shows what a new panel would show for the stored quality.
    for (const Row& row : {Row{50, 16, 52, "Medium"}, Row{0, 32, 1, "Low"}, Row{30, 22, 32, "Medium"},
                           Row{100, 1, 100, "High"}}) {
        // Quality 4 lies at 90, a value no row moves to, so each move is a real change.
        RudidUtil::IFormatSettings::List list = JpegList(4);
        int reopened = -1;
        {
            JpegOptions panel(list, nullptr);
            QSignalSpy changed(&panel, &IFormatOptionsWidget::settingsChanged);
            Slider(panel)->ApplySliderValue(row.moved);
            // One signal per move, even where the panel then shifts the slider itself, as from 30
            // to 32.
            EXPECT_EQ(changed.count(), 1);
            EXPECT_EQ(panel.GetQuality(), row.stored);
            EXPECT_EQ(Slider(panel)->GetValue(), row.shown);
            EXPECT_EQ(panel.toString(), QStringLiteral("Quality (%1)").arg(row.level));
            panel.SaveToReplaceSettings(list);
            EXPECT_EQ(QualityIn(list), row.stored);
            // The first panel is still alive here and has not yet stored its choice on ending. The
            // second one takes its quality from the list just saved.
            JpegOptions again(list, nullptr);
            reopened = Slider(again)->GetValue();
        }
        EXPECT_EQ(reopened, row.shown) << row.moved;
    }
}

TEST_F(SaveOptionsTest, JpegStatisticsKeepAnEarlierEntry)
{
    RudidUtil::IFormatSettings::List list = JpegList(1);
    JpegOptions panel(list, nullptr);
    // Quality 1 would be reported as High, so finding "earlier" afterwards proves that the panel
    // did not overwrite the entry.
    std::map<std::string, std::string> parameters{{Statistics::KEY_SAVING_IMAGE_JPEG_SETTINGS, "earlier"}};
    panel.UpdateStatisticsParameters(parameters);
    EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_JPEG_SETTINGS], "earlier");
}

TEST_F(SaveOptionsTest, PanelsStoreTheirChoiceWhenTheyEndEvenUnchanged)
{
    // Pins how the key is put together. With a different key, qualities stored under this one
    // would no longer be found.
    EXPECT_EQ(JpegOptions::StoredQualityKey(), RudidUtil::Settings::FORMAT_SAVE_SETTINGS + "_" +
                                                   RudidUtil::FormatHelper::FORMAT_JPEG +
                                                   Conf::IFormatCodec::TAG_QUALITY);
    {
        // The inner block ends the panel before the check below, since the value is written only
        // then. SetUp left 0 in the store, so the 9 can come only from the panel.
        RudidUtil::IFormatSettings::List list = JpegList(9);
        JpegOptions panel(list, nullptr);
    }
    EXPECT_EQ(Preferences().GetInt(JpegOptions::StoredQualityKey(), 0), 9);
    {
        RudidUtil::IFormatSettings::List list = TiffList(Tiff::VAL_COMPRESSION_ALGORITHM_LZW);
        TiffOptions panel(list, nullptr);
    }
    EXPECT_EQ(Preferences().GetString(TiffOptions::StoredCompressionKey(), std::string()),
              Tiff::VAL_COMPRESSION_ALGORITHM_LZW);
}

TEST_F(SaveOptionsTest, WithoutSettingsInTheListPanelsStartFromAValidStoredChoice)
{
    struct Row
    {
        int storedQuality;
        int quality;
    };
    // 7 and 32 are taken as stored, 32 being the last valid quality. 0 and 99 lie outside the
    // range and give way to the default.
    for (const Row& row : {Row{7, 7}, Row{32, 32}, Row{0, RudidUtil::JpegFormatSettings::DEFAULT_QUALITY},
                           Row{99, RudidUtil::JpegFormatSettings::DEFAULT_QUALITY}}) {
        // Needed in every round, as the panels of the round before stored their own qualities when
        // they ended.
        Preferences().SetInt(JpegOptions::StoredQualityKey(), row.storedQuality);
        RudidUtil::IFormatSettings::List empty;
        JpegOptions panel(empty, nullptr);
        EXPECT_EQ(panel.GetQuality(), row.quality) << row.storedQuality;
        // The list's own settings win over the stored choice.
        RudidUtil::IFormatSettings::List list = JpegList(2);
        EXPECT_EQ(JpegOptions(list, nullptr).GetQuality(), 2);
    }

    struct TiffRow
    {
        std::string stored;
        std::string compression;
    };
    // A known compression is taken from the store as it is; an unknown name such as "bogus" falls
    // back to PackBits.
    for (const TiffRow& row :
         {TiffRow{Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE, Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE},
          TiffRow{"bogus", Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS},
          TiffRow{"", Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS}}) {
        Preferences().SetString(TiffOptions::StoredCompressionKey(), row.stored);
        RudidUtil::IFormatSettings::List empty;
        TiffOptions panel(empty, nullptr);
        EXPECT_EQ(panel.GetCompression(), row.compression) << row.stored;
        Preferences().SetString(TiffOptions::StoredCompressionKey(), std::string());
    }
}

TEST_F(SaveOptionsTest, TiffPanelSelectsTheItemOfTheCompression)
{
    struct Row
    {
        std::string compression;
        int index;
        // What the panel reports as its compression. It differs from the compression given only
        // for one the panel does not offer.
        std::string written;
        const char* summary;
    };
    // A compression the panel does not offer starts on PackBits and is written as PackBits.
    for (const Row& row :
         {Row{Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS, 0, Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS,
              "PackBits"},
          Row{Tiff::VAL_COMPRESSION_ALGORITHM_RAW, 1, Tiff::VAL_COMPRESSION_ALGORITHM_RAW, "None"},
          Row{Tiff::VAL_COMPRESSION_ALGORITHM_LZW, 2, Tiff::VAL_COMPRESSION_ALGORITHM_LZW, "LZW"},
          Row{Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE, 3, Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE, "ZIP"},
          Row{"jpeg2000", 0, Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS, "PackBits"}}) {
        RudidUtil::IFormatSettings::List list = TiffList(row.compression);
        TiffOptions panel(list, nullptr);
        QComboBox* combo = Combo(panel);
        // Item positions stand for compressions in the rows above, so a new or reordered item must
        // fail here and the rows be adapted.
        ASSERT_EQ(combo->count(), 4);
        EXPECT_EQ(combo->itemText(0), "PackBits");
        EXPECT_EQ(combo->itemText(1), "None");
        EXPECT_EQ(combo->itemText(2), "LZW");
        EXPECT_EQ(combo->itemText(3), "ZIP");
        EXPECT_EQ(combo->currentIndex(), row.index) << row.compression;
        EXPECT_EQ(panel.GetCompression(), row.written) << row.compression;
        EXPECT_EQ(panel.toString(), QStringLiteral("Compression (%1)").arg(row.summary));
        std::map<std::string, std::string> parameters;
        panel.UpdateStatisticsParameters(parameters);
        // Nothing was picked by hand, so no change is reported, not even for "jpeg2000", where the
        // panel itself fell back to PackBits.
        EXPECT_EQ(parameters[Statistics::KEY_SAVING_IMAGE_TIFF_SETTINGS_CHANGED], Statistics::VAL_NO);
    }
}

TEST_F(SaveOptionsTest, TiffChangeIsWrittenAndReportedOnlyWhileItDiffers)
{
    RudidUtil::IFormatSettings::List list = TiffList(Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS);
    TiffOptions panel(list, nullptr);
    QSignalSpy changed(&panel, &IFormatOptionsWidget::settingsChanged);
    // Asks the panel anew with an empty map each time, so no answer is carried over from the call
    // before.
    const auto reported = [&] {
        std::map<std::string, std::string> parameters;
        panel.UpdateStatisticsParameters(parameters);
        return parameters[Statistics::KEY_SAVING_IMAGE_TIFF_SETTINGS_CHANGED];
    };

    Combo(panel)->setCurrentIndex(2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(panel.GetCompression(), Tiff::VAL_COMPRESSION_ALGORITHM_LZW);
    EXPECT_EQ(reported(), Statistics::VAL_YES);
    panel.SaveToReplaceSettings(list);
    // Still one entry: saving replaces the TIFF settings in the list instead of adding a second
    // set.
    ASSERT_EQ(list.size(), 1u);
    const auto* tiff = dynamic_cast<const RudidUtil::TiffFormatSettings*>(list.front().get());
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(tiff->GetCompressionAlgorithm(), Tiff::VAL_COMPRESSION_ALGORITHM_LZW);

    // Back to the item the panel started with. The signal still fires, as the selection moved, but
    // the report returns to no change: it compares with the starting choice, and saving LZW to the
    // list in between did not shift that.
    Combo(panel)->setCurrentIndex(0);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(reported(), Statistics::VAL_NO);
}

}  // namespace
}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor

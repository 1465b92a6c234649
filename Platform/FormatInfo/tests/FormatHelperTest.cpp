/*
 * Checks the table of image formats and the settings objects that go with some of them. The table
 * tests look formats up by key, codec and extension, and verify that these lookups agree with the
 * list that Formats returns. The settings tests cover cloning, equality and ordering, including
 * comparisons between different settings classes. No image is read or written here.
 */
#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/IFormatSettings.h>
#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace {

namespace Tiff = Settings::SaveOptions::Tiff;

// ---------------------------------------------------------------------------------------------------
// Format table

TEST(FormatHelperTest, ExtensionsAndKeysFindTheirFormat)
{
    // Extensions are matched without regard to case and with or without a leading dot. Unknown
    // text, an empty string and a lone dot give an empty key.
    const struct
    {
        std::string text;
        std::string key;
    } cases[] = {
        {"jpg", FormatHelper::FORMAT_JPEG},
        {"JPEG", FormatHelper::FORMAT_JPEG},
        {".Jpe", FormatHelper::FORMAT_JPEG},
        {"tif", FormatHelper::FORMAT_TIFF},
        {"TIFF", FormatHelper::FORMAT_TIFF},
        {".glimmora", FormatHelper::FORMAT_PROJECT},
        {"png", FormatHelper::FORMAT_PNG},
        {"bmp", FormatHelper::FORMAT_BMP},
        {"CR2", FormatHelper::FORMAT_RAW},
        {".nef", FormatHelper::FORMAT_RAW},
        {"dng", FormatHelper::FORMAT_RAW},
        {"xyz", ""},
        {"", ""},
        {".", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The flag must not influence which format is found.
        for (bool flag : {true, false})
            EXPECT_EQ(FormatHelper::GetFormatDescriptionForExtension(c.text, flag).first, c.key);
    }
    EXPECT_EQ(FormatHelper::GetFormatNameForExtension(".JPG"), FormatHelper::FORMAT_JPEG);
    // An unknown extension serves as its own name, without the dot and in upper case, so ".Xyz"
    // becomes "XYZ".
    EXPECT_EQ(FormatHelper::GetFormatNameForExtension(".Xyz"), "XYZ");
    EXPECT_EQ(FormatHelper::GetFormatNameForExtension(""), "");
    // An unknown key gives an empty entry and not an exception, so callers can test the key for
    // emptiness.
    EXPECT_EQ(FormatHelper::GetFormatDescription("nonsense", true).first, "");
    EXPECT_TRUE(FormatHelper::GetFormatDescription("nonsense", true).second.extensions.empty());
}

TEST(FormatHelperTest, EveryFormatIsFoundByItsKeyCodecAndExtensions)
{
    // Both sets live across the whole loop, so a duplicate is noticed even between formats that
    // are far apart in the list.
    std::set<std::string> keys;
    std::set<std::string> extensions;
    for (const FormatHelper::FormatDescription& format : FormatHelper::Formats()) {
        SCOPED_TRACE(format.first);
        // insert reports false in second when the key is already in the set.
        EXPECT_TRUE(keys.insert(format.first).second) << "key listed twice";
        ASSERT_FALSE(format.second.extensions.empty());
        EXPECT_EQ(FormatHelper::GetFormatDescription(format.first, true).first, format.first);
        // Holds just as long as no two formats share a codec, since the lookup returns a single
        // format.
        EXPECT_EQ(FormatHelper::GetFormatDescriptionForCodec(format.second.codec, false).first, format.first);
        for (const std::string& extension : format.second.extensions) {
            // An extension shared by two formats would make the lookup by extension depend on the
            // order of the table.
            EXPECT_TRUE(extensions.insert(extension).second) << extension << " belongs to two formats";
            EXPECT_EQ(FormatHelper::GetFormatDescriptionForExtension(extension, true).first, format.first);
        }
    }
}

TEST(FormatHelperTest, SaveDialogFormatsComeFirstWithTheirFlags)
{
    const FormatHelper::FormatList& formats = FormatHelper::Formats();
    // The order matters here: each entry is compared with the table entry at the same index.
    const std::vector<std::string> popular = {FormatHelper::FORMAT_JPEG, FormatHelper::FORMAT_PNG,
                                              FormatHelper::FORMAT_BMP, FormatHelper::FORMAT_PROJECT,
                                              FormatHelper::FORMAT_TIFF};
    // Stops the test before the loop could index past the end of a shorter table.
    ASSERT_GE(formats.size(), popular.size());
    for (std::size_t i = 0; i < popular.size(); ++i) {
        EXPECT_EQ(formats[i].first, popular[i]);
        EXPECT_FALSE(formats[i].second.excludeFromSave) << popular[i];
        EXPECT_FALSE(formats[i].second.cannotWrite) << popular[i];
    }

    // Looked up by key, so this part does not depend on the table order checked above.
    const std::map<std::string, bool> transparency = {
        {FormatHelper::FORMAT_JPEG, false}, {FormatHelper::FORMAT_PNG, true},
        {FormatHelper::FORMAT_BMP, false},  {FormatHelper::FORMAT_PROJECT, true},
        {FormatHelper::FORMAT_TIFF, true},
    };
    for (const auto& entry : transparency)
        EXPECT_EQ(FormatHelper::GetFormatDescription(entry.first, true).second.transparency, entry.second)
            << entry.first;

    // Raw files can be opened but not saved, so both flags are set, the opposite of the five
    // formats above.
    const FormatHelper::FormatRecord raw =
        FormatHelper::GetFormatDescription(FormatHelper::FORMAT_RAW, true).second;
    EXPECT_TRUE(raw.excludeFromSave);
    EXPECT_TRUE(raw.cannotWrite);
    // Extensions are stored in lower case and without a dot. Finding one of these characters means
    // that an entry breaks this form.
    for (const std::string& extension : raw.extensions)
        EXPECT_EQ(extension.find_first_of(".ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << extension;

    // The position counts: the project extension has to be the first of its list.
    EXPECT_EQ(
        FormatHelper::GetFormatDescription(FormatHelper::FORMAT_PROJECT, true).second.extensions.front(),
        "glimmora");
    // The formats with option panels have parameters; the others none.
    EXPECT_FALSE(
        FormatHelper::GetFormatDescription(FormatHelper::FORMAT_JPEG, true).second.parameters.empty());
    EXPECT_FALSE(
        FormatHelper::GetFormatDescription(FormatHelper::FORMAT_TIFF, true).second.parameters.empty());
    EXPECT_TRUE(FormatHelper::GetFormatDescription(FormatHelper::FORMAT_PNG, true).second.parameters.empty());
}

// ---------------------------------------------------------------------------------------------------
// Format settings

TEST(FormatSettingsTest, ClonesAreEqualButIndependent)
{
    const SP<JpegFormatSettings> jpeg(new JpegFormatSettings(7));
    const SP<TiffFormatSettings> tiff(new TiffFormatSettings(Tiff::VAL_COMPRESSION_ALGORITHM_LZW));
    // The null entry checks that cloning keeps empty places, so that indices in both lists still
    // match.
    const IFormatSettings::List list = {jpeg, nullptr, tiff};

    const IFormatSettings::List clones = IFormatSettings::CloneSettings(list);
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_EQ(clones[1], nullptr);
    for (std::size_t i : {0u, 2u}) {
        // Compares the pointers, which must differ, while the next line compares the objects they
        // point to.
        EXPECT_NE(clones[i], list[i]);
        EXPECT_TRUE(*clones[i] == *list[i]);
    }

    // The originals change after cloning. Clones that shared state with them would now show 30 and
    // "deflate" instead of 7 and "lzw".
    jpeg->SetQuality(30);
    tiff->SetCompressionAlgorithm(Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE);
    EXPECT_EQ(dynamic_cast<const JpegFormatSettings&>(*clones[0]).GetQuality(), 7);
    EXPECT_EQ(dynamic_cast<const TiffFormatSettings&>(*clones[2]).GetCompressionAlgorithm(),
              Tiff::VAL_COMPRESSION_ALGORITHM_LZW);
    // The clone still holds quality 7 and the original now 30, so the two are no longer equal.
    EXPECT_TRUE(*clones[0] != *jpeg);
}

TEST(FormatSettingsTest, SettingsOrderWithinAndAcrossClasses)
{
    const JpegFormatSettings best(JpegFormatSettings::BEST_QUALITY);
    const JpegFormatSettings lowest(JpegFormatSettings::LOWEST_QUALITY);
    const TiffFormatSettings lzw(Tiff::VAL_COMPRESSION_ALGORITHM_LZW);
    const TiffFormatSettings none(Tiff::VAL_COMPRESSION_ALGORITHM_RAW);

    // The better quality sorts first.
    EXPECT_TRUE(best < lowest);
    EXPECT_FALSE(lowest < best);
    // An object is not less than its equal, as ordered containers require.
    EXPECT_FALSE(best < JpegFormatSettings(JpegFormatSettings::BEST_QUALITY));
    // Comparing two bool values with != works as an exclusive or: exactly one direction must hold,
    // without fixing which.
    EXPECT_TRUE((lzw < none) != (none < lzw));
    // Settings of different classes are never equal and order one way only.
    EXPECT_TRUE(best != lzw);
    EXPECT_TRUE((best < lzw) != (lzw < best));
    // Across classes the order must not depend on the values: the lowest quality compares with one
    // Tiff setting just as the best quality does with another.
    EXPECT_TRUE((lowest < none) == (best < lzw));

    EXPECT_EQ(JpegFormatSettings().GetQuality(), JpegFormatSettings::DEFAULT_QUALITY);
    EXPECT_EQ(TiffFormatSettings().GetCompressionAlgorithm(), Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS);
    // Equal ids would make the two classes indistinguishable by id.
    EXPECT_NE(JpegFormatSettings::CLASS_ID, TiffFormatSettings::CLASS_ID);
    const std::set<std::string> compressions = {
        Tiff::VAL_COMPRESSION_ALGORITHM_RAW, Tiff::VAL_COMPRESSION_ALGORITHM_PACKBITS,
        Tiff::VAL_COMPRESSION_ALGORITHM_LZW, Tiff::VAL_COMPRESSION_ALGORITHM_DEFLATE};
    // A set drops duplicates, so a size of 4 proves that the four names differ.
    EXPECT_EQ(compressions.size(), 4u);
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor

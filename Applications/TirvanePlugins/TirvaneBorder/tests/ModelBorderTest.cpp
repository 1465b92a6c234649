// The border gallery read from the shipped presets and from small configurations: rows, controls as the
// presets merge and order them, roles and preset copies.
#include <TirvaneBorder/UI/ModelBorder.h>
#include <TirvaneBorder/UI/PreviewProvider.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Serialization/SerializerString.h>

#include <QIcon>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

using Controls = std::vector<std::pair<std::string, std::string>>;

// Reduces the controls to name and title pairs, so that one comparison covers their number, order
// and wording.
Controls NamesAndTitles(const IItemControlsProvider::Ptr provider)
{
    Controls list;
    for (const auto& control : provider->GetControls())
        list.emplace_back(control.name, control.title);
    return list;
}

class ModelBorderTest : public ::testing::Test
{
protected:
    // Reads the configuration by its plugin and file name, the way the shipped presets are found.
    // It returns void because ASSERT_TRUE can only be used in a function without a result.
    void Load()
    {
        ASSERT_TRUE(
            RudidUtil::Config::BaseConfig().Parse(model, "TirvaneBorder", "Borders-utf8-rudid.json", true));
    }

    // A configuration with the three common controls of the shipped file and one preset of the given
    // "settings".
    void LoadOne(const std::string& settings)
    {
        // The argument is pasted in as raw JSON, so it has to be a complete object, braces
        // included. The common controls arrive in the order width, rounding, colour, which is the
        // starting point for each expected list.
        model.Deserialize(RudidUtil::SerializerString::Create(
            R"({"settings": {"controls": [{"name": "sliderWidth", "title": "Width"},
                                          {"name": "sliderRadius", "title": "Rounding"},
                                          {"name": "color", "title": "Color"}]},
                "items": [{"Info": {"name": "BorderInfo", "data": {"PresetID": "Rect", "BorderShape": "Rect"}},
                           "settings": )" +
            settings + "}]}"));
    }

    // A row past the end gives an invalid index, which the model answers with an invalid QVariant.
    QVariant Data(int row, int role) const { return model.data(model.index(row, 0), role); }
    IItemControlsProvider::Ptr ControlsAt(int row) const
    {
        // QVariant::value yields a default-constructed pointer when the variant holds another
        // type, so callers that dereference the result have to pass an existing row.
        return Data(row, ModelBorder::ControlsProviderRole).value<IItemControlsProvider::Ptr>();
    }
    IItemInfoProvider::Ptr InfoAt(int row) const
    {
        return Data(row, ModelBorder::InfoProviderRole).value<IItemInfoProvider::Ptr>();
    }

    // Declared before the model, which takes it in its constructor: members are built in this
    // order and destroyed in reverse, so the provider outlives the model.
    PreviewProvider provider;
    ModelBorder model{provider};
};

TEST_F(ModelBorderTest, ListsTheNinePresetsWithTheirRecordsAndPictureRecords)
{
    Load();
    // The position in this list is the row, and the other tests rely on it: 1 is BorderDouble, 4
    // Polaroid, 5 Corner and 6 Rect.
    const std::vector<std::string> expected = {"BorderSimple", "BorderDouble", "Border2D",
                                               "PostageStamp", "Polaroid",     "Corner",
                                               "Rect",         "RectDouble",   "RectDoubleCrossed"};
    ASSERT_EQ(model.rowCount(), 9);
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(Data(row, ModelBorder::PresetIdRole).toString().toStdString(), expected[row]);
        const auto& info = InfoAt(row)->GetInfo();
        EXPECT_EQ(DovizIded::BorderInfoDetails::GetBorderShapeName(info.RenderingSettings().BorderShape),
                  expected[row]);
        EXPECT_EQ(info.GetCurrentToolID(), DovizIded::IToolsId::Border);
        EXPECT_EQ(InfoAt(row)->GetPreviewInfo().GetCurrentToolID(), DovizIded::IToolsId::Border);
    }
    const auto& simple = *InfoAt(0);
    EXPECT_DOUBLE_EQ(simple.GetInfo().RenderingSettings().Width, 0.3);
    // The gallery picture has a record of its own: the same preset puts a 0.3 border on the
    // document but is pictured with 0.75, which stays visible at a small size.
    EXPECT_DOUBLE_EQ(simple.GetPreviewInfo().RenderingSettings().Width, 0.75);
    const auto& stamp = InfoAt(3)->GetInfo().RenderingSettings();
    EXPECT_EQ(stamp.Color, Proc::Color(87, 87, 87, 255));
    EXPECT_DOUBLE_EQ(stamp.Max.core, 2.0);
    const auto& twoBands = InfoAt(1)->GetInfo().RenderingSettings();
    EXPECT_EQ(twoBands.OutlineColor, Proc::Color(0, 0, 0, 255));
    EXPECT_DOUBLE_EQ(twoBands.WidthExtra, 0.2);
}

TEST_F(ModelBorderTest, MergesAndOrdersThePresetsOwnControls)
{
    Load();
    const Controls common = {{"sliderWidth", "Width"}, {"sliderRadius", "Rounding"}, {"color", "Color"}};
    // Row 1 renames, adds and reorders controls, row 4 puts its extra slider before the colour,
    // and row 5 changes only a title in place. Rows 0 and 8 show that presets without controls of
    // their own keep the common list.
    const struct
    {
        int row;
        Controls expected;
    } cases[] = {
        {0, common},
        {1,
         {{"sliderWidth", "Width external"},
          {"color", "Color external"},
          {"sliderWidthExtra", "Width internal"},
          {"colorOutline", "Color internal"},
          {"sliderRadius", "Rounding"}}},
        {4,
         {{"sliderWidth", "Width"},
          {"sliderRadius", "Rounding"},
          {"sliderWidthExtra", "Bottom height"},
          {"color", "Color"}}},
        {5, {{"sliderWidth", "Width"}, {"sliderRadius", "Corner size"}, {"color", "Color"}}},
        {8, common},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesAndTitles(ControlsAt(c.row)), c.expected) << c.row;

    // A preset's control replaces the common one whole: no separator, the default range.
    EXPECT_FALSE(ControlsAt(1)->GetControls()[1].lineBefore);
    // The Polaroid's colour is still the common control and keeps its separator, while the colour
    // in row 1 was replaced and has none.
    EXPECT_TRUE(ControlsAt(4)->GetControls()[3].lineBefore);
    // The replaced slider has the default range, 0 to 100 on screen for 0.0 to 1.0 in the record.
    // The common width slider below starts at 1 and 0.01 instead, so a width of zero cannot be
    // chosen with it.
    const auto& corner = ControlsAt(5)->GetControls()[1];
    EXPECT_EQ(corner.minUi, 0);
    EXPECT_EQ(corner.maxUi, 100);
    EXPECT_DOUBLE_EQ(corner.minCore, 0.0);
    EXPECT_DOUBLE_EQ(corner.maxCore, 1.0);
    const auto& width = ControlsAt(0)->GetControls()[0];
    EXPECT_EQ(width.minUi, 1);
    EXPECT_DOUBLE_EQ(width.minCore, 0.01);
}

TEST_F(ModelBorderTest, RemovesHiddenControlsAndIgnoresPriorityNoise)
{
    // Hiding sliderWidth in width, rounding, colour moves the last entry into its place: colour,
    // rounding. Hiding an unknown name changes nothing, and a new name goes to the end. Priority
    // is split at any white space; unknown and repeated words are skipped, so "color nothing color
    // sliderWidth" puts colour and width first and leaves rounding after them.
    const struct
    {
        const char* settings;
        Controls expected;
    } cases[] = {
        // The hidden control's place goes to the last one.
        {R"({"controls": [{"name": "sliderWidth", "visible": false}]})",
         {{"color", "Color"}, {"sliderRadius", "Rounding"}}},
        {R"({"controls": [{"name": "unknown", "visible": false}]})",
         {{"sliderWidth", "Width"}, {"sliderRadius", "Rounding"}, {"color", "Color"}}},
        {R"({"controls": [{"name": "colorOutline", "title": "Inner"}]})",
         {{"sliderWidth", "Width"},
          {"sliderRadius", "Rounding"},
          {"color", "Color"},
          {"colorOutline", "Inner"}}},
        {R"({"priority": "  color \t nothing  color sliderWidth "})",
         {{"color", "Color"}, {"sliderWidth", "Width"}, {"sliderRadius", "Rounding"}}},
        {R"({"priority": "   "})",
         {{"sliderWidth", "Width"}, {"sliderRadius", "Rounding"}, {"color", "Color"}}},
    };
    for (const auto& c : cases) {
        LoadOne(c.settings);
        // The model is loaded again for each case, so the preset just read is looked up as the
        // last row.
        EXPECT_EQ(NamesAndTitles(ControlsAt(model.rowCount() - 1)), c.expected) << c.settings;
    }
}

TEST_F(ModelBorderTest, AnswersThePictureSizeOfEachPresetAndCopiesRecordsAsPresets)
{
    Load();
    EXPECT_FALSE(Data(9, ModelBorder::PresetIdRole).isValid());
    EXPECT_FALSE(Data(0, Qt::DecorationRole).isValid());
    // The picture size belongs to the whole gallery, so it is set through an invalid index and
    // then holds for each row.
    EXPECT_TRUE(model.setData(QModelIndex(), QSize(100, 100), ModelBorder::PreviewSizeRole));
    for (int row = 0; row < 9; ++row) {
        const QSize size = Data(row, ModelBorder::PreviewSizeRole).toSize();
        EXPECT_EQ(size.width(), 100);
        // A Polaroid's deeper bottom makes its picture clearly taller than the size asked for; the
        // other shapes stay within one pixel, which is left for rounding.
        if (InfoAt(row)->GetPreviewInfo().RenderingSettings().BorderShape ==
            DovizIded::BorderInfoDetails::Polaroid)
            EXPECT_GT(size.height(), 110) << row;
        else
            EXPECT_NEAR(size.height(), 100, 1) << row;
        EXPECT_FALSE(Data(row, ModelBorder::PreviewRole).value<QIcon>().isNull()) << row;
    }

    // GetInfo hands out a reference, so this changes the record of row 6 itself. The id stands for
    // a border already in a document and has to come back as -1 in the copy, since a preset
    // belongs to none.
    InfoAt(6)->GetInfo().id = 12;
    ASSERT_TRUE(
        model.setData(model.index(0, 0), QVariant::fromValue(InfoAt(6)), ModelBorder::InfoProviderRole));
    EXPECT_EQ(Data(0, ModelBorder::PresetIdRole).toString(), "Rect");
    EXPECT_EQ(InfoAt(0)->GetInfo().id, -1);
    // For this role an invalid index is refused, unlike for the picture size above.
    EXPECT_FALSE(
        model.setData(model.index(9, 0), QVariant::fromValue(InfoAt(6)), ModelBorder::InfoProviderRole));
    // Looked up by full name, which works only after registration at run time; Qt needs it, for
    // instance, to pass these types through queued connections.
    EXPECT_NE(QMetaType::type("Zelbor::Tirvane::TirvaneBorder::IItemInfoProvider::Ptr"),
              QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("Zelbor::Tirvane::TirvaneBorder::IItemControlsProvider::Ptr"),
              QMetaType::UnknownType);
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

// The collage gallery read from the shipped layouts: rows, roles, preset copies and icons.
#include <TirvaneCollage/UI/ItemModelCollage.h>
#include <TirvaneCollage/UI/ModelCollage.h>
#include <TirvaneCollage/UI/PreviewProvider.h>

#include <FormatInfo/Config/BaseConfig.h>

#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

// Loads the shipped collage layouts into a gallery model and checks what its roles answer and
// accept. SetUp parses the layout file; the tests then read through Data and write through
// setData, with the preview provider drawing the pictures behind the icons. Each test gets a fresh
// fixture, so rows changed in one do not reach another.
class ModelCollageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a model without layouts.
        ASSERT_TRUE(
            RudidUtil::Config::BaseConfig().Parse(model, "TirvaneCollage", "Collages-utf8-rudid.json", true));
    }

    // The row is passed on unchecked, so that tests can also ask for rows outside the list, such
    // as -1 or 10.
    QVariant Data(int row, int role) const { return model.data(model.index(row, 0), role); }

    // Declared before the model, which is built from it and is destroyed first.
    PreviewProvider provider;
    ModelCollage model{provider};
};

TEST_F(ModelCollageTest, ListsTheTenLayoutsInFileOrderWithTheCommonControls)
{
    const std::vector<std::string> expected = {"TwoCells1",   "TwoCells2",  "ThreeCells1", "ThreeCells2",
                                               "ThreeCells3", "FourCells1", "FourCells2",  "FourCells3",
                                               "FourCells4",  "FourCells5"};
    // Fatal, because the loop indexes expected by the model's rows.
    ASSERT_EQ(model.rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(Data(row, ModelCollage::PresetIdRole).toString().toStdString(), expected[row]);
        const auto info = Data(row, ModelCollage::InfoProviderRole).value<IItemInfoProvider::Ptr>();
        ASSERT_NE(info, nullptr);
        const auto& grid = info->GetInfo().RenderingSettings();
        // Every layout spans the same total width whatever its column count: two columns, for
        // example, must be 1632 wide each.
        EXPECT_EQ(grid.Cols * grid.CellWidth, 3264) << expected[row];
        EXPECT_EQ(grid.Items.size(), grid.Cells.size()) << expected[row];
        EXPECT_EQ(info->GetInfo().GetCurrentToolID(), DovizIded::IToolsId::Collage);
        // Compares addresses: the preview reads the record itself, not a copy of it.
        EXPECT_EQ(&info->GetPreviewInfo(), &info->GetInfo());

        const auto controls =
            Data(row, ModelCollage::ControlsProviderRole).value<IItemControlsProvider::Ptr>();
        ASSERT_NE(controls, nullptr);
        const auto& list = controls->GetControls();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].name + " " + list[0].title, "color Background Color");
        EXPECT_EQ(list[1].name + " " + list[1].title, "sliderWidth Spacing:");
        EXPECT_EQ(list[2].name + " " + list[2].title, "sliderRadius Corner rounding:");
        // The sliders' whole numbers stand for hundredths in the core: 1 is 0.01 and 100 is 1.0.
        EXPECT_EQ(list[1].minUi, 1);
        EXPECT_DOUBLE_EQ(list[1].minCore, 0.01);
        EXPECT_EQ(list[2].maxUi, 100);
        EXPECT_DOUBLE_EQ(list[2].maxCore, 1.0);
    }
    const auto& last = Data(9, ModelCollage::InfoProviderRole).value<IItemInfoProvider::Ptr>()->GetInfo();
    EXPECT_EQ(last.RenderingSettings().Cells[0].size(), 18u);
    // Two runs of three, six apart: in a grid six wide, counted row by row, a block three wide and
    // two high.
    EXPECT_EQ(last.RenderingSettings().Cells[3], (std::vector<int>{27, 28, 29, 33, 34, 35}));
}

TEST_F(ModelCollageTest, AnswersOnlyItsRolesInsideTheListAndTakesThePreviewSizeAnywhere)
{
    // Ten layouts fill rows 0 to 9, so 10 is the first row past the end.
    EXPECT_FALSE(Data(10, ModelCollage::PresetIdRole).isValid());
    EXPECT_FALSE(Data(-1, ModelCollage::PresetIdRole).isValid());
    EXPECT_FALSE(Data(0, Qt::DisplayRole).isValid());
    EXPECT_FALSE(Data(0, ModelCollage::PreviewRole + 1).isValid());
    // No preview size has been set yet, so there is no picture.
    EXPECT_TRUE(Data(0, ModelCollage::PreviewRole).value<QIcon>().isNull());

    // The size belongs to the whole model: it is set without a valid index and read back from row
    // 4.
    EXPECT_TRUE(model.setData(QModelIndex(), QSize(140, 140), ModelCollage::PreviewSizeRole));
    EXPECT_EQ(Data(4, ModelCollage::PreviewSizeRole).toSize(), QSize(140, 140));
    // A value that is no size is still accepted; QVariant turns it into the invalid size (-1, -1).
    EXPECT_TRUE(model.setData(QModelIndex(), QString("no size"), ModelCollage::PreviewSizeRole));
    EXPECT_EQ(Data(4, ModelCollage::PreviewSizeRole).toSize(), QSize(-1, -1));

    EXPECT_FALSE(model.setData(model.index(10, 0), QVariant(), ModelCollage::PresetIdRole));
    // Inside the list the call reports success, yet the preset id stays as it was.
    EXPECT_TRUE(model.setData(model.index(0, 0), QVariant(), ModelCollage::PresetIdRole));
    EXPECT_EQ(Data(0, ModelCollage::PresetIdRole).toString(), "TwoCells1");

    // The lookup is by text, so the types must be registered under exactly these qualified names.
    EXPECT_NE(QMetaType::type("Zelbor::Tirvane::TirvaneCollage::IItemInfoProvider::Ptr"),
              QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("Zelbor::Tirvane::TirvaneCollage::IItemControlsProvider::Ptr"),
              QMetaType::UnknownType);
}

TEST_F(ModelCollageTest, CopiesAnAppliedRecordIntoThePresetAsAPreset)
{
    const auto source = Data(3, ModelCollage::InfoProviderRole).value<IItemInfoProvider::Ptr>();
    // The id and width now differ from the loaded ones, which shows below what the copy takes over
    // and what it resets.
    source->GetInfo().id = 7;
    source->GetInfo().RenderingSettings().Width = 0.5;
    ASSERT_TRUE(
        model.setData(model.index(0, 0), QVariant::fromValue(source), ModelCollage::InfoProviderRole));

    const auto& copied = Data(0, ModelCollage::InfoProviderRole).value<IItemInfoProvider::Ptr>()->GetInfo();
    EXPECT_EQ(Data(0, ModelCollage::PresetIdRole).toString(), "ThreeCells2");
    // A preset carries id -1, so the source's 7 is not taken over; that the source keeps its 7
    // shows the row holds a copy.
    EXPECT_EQ(copied.id, -1);
    EXPECT_DOUBLE_EQ(copied.RenderingSettings().Width, 0.5);
    EXPECT_EQ(copied.RenderingSettings().Cells.size(), 3u);
    EXPECT_EQ(source->GetInfo().id, 7);
}

TEST_F(ModelCollageTest, VeilsTheIconUntilItIsHoveredOrSelected)
{
    // Must come before the icon is read, since without a size the icon is null.
    model.setData(QModelIndex(), QSize(60, 60), ModelCollage::PreviewSizeRole);
    const QIcon icon = Data(0, ModelCollage::PreviewRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    const auto info = Data(0, ModelCollage::InfoProviderRole).value<IItemInfoProvider::Ptr>();
    const QImage plain = provider.GetPreview(QSize(60, 60), info->GetInfo()).toImage();
    const QPoint at(30, 15);
    const QColor base = plain.pixelColor(at);
    // Blends the tone (28, 47, 71) over the picture: at alpha 155 a red of 100 becomes (28 * 155 +
    // 100 * 100) / 255 = 56.
    const auto veiled = [&base](int alpha) {
        const auto mix = [alpha](int picture, int tone) {
            return (tone * alpha + picture * (255 - alpha)) / 255;
        };
        return QColor(mix(base.red(), 28), mix(base.green(), 47), mix(base.blue(), 71));
    };
    const struct
    {
        QIcon::Mode mode;
        QColor expected;
    } cases[] = {{QIcon::Normal, veiled(155)},
                 {QIcon::Disabled, veiled(204)},
                 {QIcon::Active, base},
                 {QIcon::Selected, base}};
    for (const auto& c : cases) {
        // Asked for at the preview size, so that no scaling moves or mixes the compared pixel.
        const QColor got = icon.pixmap(QSize(60, 60), c.mode).toImage().pixelColor(at);
        // The tolerance of 2 allows for a painter that rounds its blend differently from the
        // integer division above.
        EXPECT_NEAR(got.red(), c.expected.red(), 2) << c.mode;
        EXPECT_NEAR(got.green(), c.expected.green(), 2) << c.mode;
        EXPECT_NEAR(got.blue(), c.expected.blue(), 2) << c.mode;
    }
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

/*
 * Drives an intensity slider against a one-row model and checks both directions: range and value
 * are read from the row's roles, and moves are sent back through setData. The model records those
 * writes without storing them, so the row stays at 10 and a later refresh shows whether the widget
 * reads the model again.
 */
#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/IntensityWidget.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

// A preset row that records what it is set.
class RecordingModel : public QStandardItemModel
{
public:
    RecordingModel() : QStandardItemModel(1, 1)
    {
        // The qualified calls bypass the override below, which would record the seed values and
        // drop them.
        QStandardItemModel::setData(index(0, 0), -50, EffectPresetModel::IntensityMinRole);
        QStandardItemModel::setData(index(0, 0), 50, EffectPresetModel::IntensityMaxRole);
        QStandardItemModel::setData(index(0, 0), 10, EffectPresetModel::IntensityRole);
    }

    bool setData(const QModelIndex&, const QVariant& value, int role) override
    {
        sets.emplace_back(role, value);
        return false;
    }

    std::vector<std::pair<int, QVariant>> sets;
};

TEST(IntensityWidgetTest, TalksToItsRow)
{
    RecordingModel model;
    IntensityWidget widget;
    widget.resize(200, 20);
    widget.SetPersistentIndex(QPersistentModelIndex(model.index(0, 0)));
    EXPECT_TRUE(model.sets.empty()) << "UpdateInfo sends nothing";
    EXPECT_EQ(widget.minimum(), -50);
    EXPECT_EQ(widget.maximum(), 50);
    EXPECT_EQ(widget.value(), 10);
    EXPECT_EQ(widget.toolTip(), "Intensity: 10");
    EXPECT_EQ(widget.property("fillTypeTag").toString(), "center");

    widget.setValue(20);
    widget.setValue(25);
    ASSERT_EQ(model.sets.size(), 2u);
    EXPECT_EQ(model.sets[0].first, EffectPresetModel::IntensityRole);
    EXPECT_EQ(model.sets[0].second.toInt(), 20);
    EXPECT_EQ(model.sets[1].second.toInt(), 25);
    EXPECT_EQ(widget.toolTip(), "Intensity: 25");

    // Emitted by hand, as no mouse drag takes place; the release must add a Stop record, not
    // another intensity.
    emit widget.sliderReleased();
    ASSERT_EQ(model.sets.size(), 3u);
    EXPECT_EQ(model.sets[2].first, EffectPresetModel::TuneRole);
    EXPECT_EQ(model.sets[2].second.value<TuneSettingType>(), TuneSettingType::Stop);

    // The widget stands at 25 and the row still at 10, so the refresh falls back to 10, again
    // without a write.
    widget.UpdateInfo();
    EXPECT_EQ(model.sets.size(), 3u);
    EXPECT_EQ(widget.value(), 10);
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor

// The segmentation model that scripts/get-segmentation-model.sh installs, when it is there: the file named
// by GLIMMORA_SEGMENTATION_MODEL, else DeepSegmentor512.dat in the editor's downloaded libraries. Without it
// the test is skipped; nothing is fetched.

#include "NetFxTestSupport.h"

#include <NetFx/DeepNeuralPredictor.h>

#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

std::string InstalledSegmentationModel()
{
    const char* named = std::getenv("GLIMMORA_SEGMENTATION_MODEL");
    if (named && *named)
        return named;
    const QString home = QDir::homePath();
    return (home + "/.local/share/Zelbor/Glimmora/0/resources/libraries/DeepSegmentor512.dat").toStdString();
}

// A bright disc on a flat dark ground is foreground at its centre and background in the corners.
TEST_F(NeuralEffectTest, TheSegmentationModelFindsADisc)
{
    const std::string installed = InstalledSegmentationModel();
    if (!QFileInfo(QString::fromStdString(installed)).isFile())
        GTEST_SKIP() << "no segmentation model at " << installed;
    const std::string path = Models().Path("DeepSegmentor512");
    QFile::remove(QString::fromStdString(path));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(installed), QString::fromStdString(path)));

    const SP<IOneInputEffectVideo> predictor = CreateDeepNeuralPredictor(Effects(), Frames());
    predictor->SetSettings(SettingsEffectDeepNeuralPredictor(path, 1024, 1024, 3));
    SP<IDataVideo> frame = MakeFrame(PIX_FMT_BGR24, 1024, 1024, [](std::uint32_t x, std::uint32_t y) {
        const double dx = static_cast<double>(x / 3) - 512.0;
        const double dy = static_cast<double>(y) - 512.0;
        return dx * dx + dy * dy < 300.0 * 300.0 ? (x % 3 == 2 ? 230 : 40) : 70;
    });
    predictor->Process(frame);
    const auto& predictions =
        dynamic_cast<const SettingsEffectDeepNeuralPredictor&>(predictor->GetSettingsBase()).predictions;
    ASSERT_FALSE(predictions.empty());
    ASSERT_GE(predictions[0].size(), 1024u * 1024u);
    EXPECT_GE(predictions[0][512 * 1024 + 512], 0.9f);
    EXPECT_LE(predictions[0][5 * 1024 + 5], 0.01f);
    EXPECT_LE(predictions[0][1018 * 1024 + 1018], 0.01f);
    QFile::remove(QString::fromStdString(path));
}

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor

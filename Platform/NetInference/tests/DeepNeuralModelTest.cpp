// The models are written at the start of the suite by make_test_models.py (Debian's python3 with
// python3-onnx) into the downloaded-libraries folder of a temporary application data folder.

#include <NetInference/DeepNeuralModel.h>
#include <NetInference/InferenceException.h>

#include <Testing/TemporaryAppData.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <opencv2/core.hpp>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Tensors = std::vector<std::vector<float>>;

const char* const PYTHON = "/usr/bin/python3";
const char* const ORGANIZATION = "ZelborInferenceTests";
const char* const APPLICATION = "NetInference";

// A picture of width x height pixels of channels bytes whose rows are padded to stride bytes; the
// padding holds 0xEE.
struct Picture
{
    int width;
    int height;
    int channels;
    // Bytes from the start of one row to the start of the next, at least width * channels.
    int stride;
    Bytes bytes;

    std::uint8_t At(int x, int y, int c) const
    {
        return bytes[static_cast<std::size_t>(y) * stride + x * channels + c];
    }
};

// The seed fixes the samples, so a failing picture can be made again. Only the first width *
// channels bytes of a row are random; a reader that ignores the stride runs into the 0xEE padding
// and gets wrong values from the second row on.
Picture MakePicture(int width, int height, int channels, int padding, std::uint32_t seed)
{
    Picture picture{width, height, channels, width * channels + padding, {}};
    picture.bytes.assign(static_cast<std::size_t>(picture.stride) * height, 0xEE);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * channels; ++i)
            picture.bytes[static_cast<std::size_t>(y) * picture.stride + i] =
                static_cast<std::uint8_t>(random());
    }
    return picture;
}

// Plane c of the model's input holds, for three channels, the byte 2 - c of each pixel (red first).
float Expected(const Picture& picture, int x, int y, int plane, bool unitScale)
{
    const int byte = picture.channels == 3 ? 2 - plane : 0;
    const float value = picture.At(x, y, byte);
    // The two scalings differ in range: byte 255 becomes 1.0 with unitScale and 127.5 / 128 =
    // 0.996 without, byte 0 becomes 0 or -0.996.
    return unitScale ? value / 255.0f : (value - 127.5f) / 128.0f;
}

// The static members are filled by SetUpTestSuite and shared by the tests of a suite. Tests that
// add files put them into the same libraries folder, so their names must differ from those of the
// script's models.
class DeepNeuralModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_appData.reset(new Testing::TemporaryAppData(ORGANIZATION, APPLICATION));
        s_libraries = s_appData->MakeLibrariesFolder("3");

        // The script comes with the test executable and is handed to python on its standard input.
        QFile source(":/netinference/make_test_models.py");
        const QByteArray code = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        QProcess script;
        // The "-" makes Python read its program from standard input; the folder after it is the
        // script's own argument.
        script.start(PYTHON, QStringList{"-", QString::fromStdString(s_libraries)});
        script.write(code);
        // Python runs a piped program only after reading it to the end, so with the channel left
        // open the script would not start and the wait below would time out.
        script.closeWriteChannel();
        // The exit status and code mean something only once the process has finished, hence their
        // place after the wait. A resource that could not be opened shows up as empty code and
        // takes the same path. The reason is stored rather than asserted, and SetUp turns it into
        // a skip.
        if (code.isEmpty() || !script.waitForFinished(120000) ||
            script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
            s_unavailable = "the test models cannot be written: " + script.errorString().toStdString() + " " +
                            script.readAllStandardError().toStdString();
        }
    }

    static void TearDownTestSuite() { s_appData.reset(); }

    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so no test looks for models
        // that were not written.
        if (!s_unavailable.empty())
            GTEST_SKIP() << s_unavailable;
    }

    static std::string ModelPath(const std::string& name) { return s_libraries + "/" + name + ".dat"; }

    // The flag chooses the input scaling, true for value / 255 and false for (value - 127.5) /
    // 128, as in Expected.
    static std::unique_ptr<DeepNeuralModel> Load(const std::string& path, int channels, int width, int height,
                                                 bool flag = true)
    {
        return std::make_unique<DeepNeuralModel>(path, channels, width, height, flag, DeepNeuralModel::Onnx);
    }

    // The model is given a pointer and a stride but no height or byte count, so the picture must
    // have at least as many rows as the model's input; the model cannot notice missing ones.
    static Tensors Predict(DeepNeuralModel& model, const Picture& picture,
                           std::vector<unsigned long> shape = {})
    {
        return model.Predict(picture.bytes.data(), picture.stride, std::move(shape));
    }

    static void WriteFile(const std::string& path, const QByteArray& bytes)
    {
        QFile file(QString::fromStdString(path));
        // ASSERT_TRUE leaves only this function, and the calling test goes on. It needs a void
        // return type, which is why ReadFile uses EXPECT_TRUE.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile destructor flushes and closes the file, so the bytes are there for a Load that
        // follows the call.
        file.write(bytes);
    }

    static QByteArray ReadFile(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static std::unique_ptr<Testing::TemporaryAppData> s_appData;
    static std::string s_libraries;
    static std::string s_unavailable;
};

std::unique_ptr<Testing::TemporaryAppData> DeepNeuralModelTest::s_appData;
std::string DeepNeuralModelTest::s_libraries;
std::string DeepNeuralModelTest::s_unavailable;

struct IdentityCase
{
    int channels;
    bool unitScale;
    int padding;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// IdentityCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const IdentityCase& c, std::ostream* os)
{
    *os << c.channels << " channels, flag " << c.unitScale << ", padding " << c.padding;
}

// A suite of its own, so the inherited SetUpTestSuite and TearDownTestSuite run for it again and
// the models are written anew.
class IdentityModelTest : public DeepNeuralModelTest, public ::testing::WithParamInterface<IdentityCase>
{
};

// Every sample comes back scaled by the flag, in its channel, whatever the row padding.
TEST_P(IdentityModelTest, ReturnsTheInputScaledWithoutSwappingColours)
{
    const IdentityCase& c = GetParam();
    const int width = 7;
    const int height = 5;
    const auto model =
        Load(ModelPath("identity_" + std::to_string(c.channels)), c.channels, width, height, c.unitScale);
    const Picture picture = MakePicture(width, height, c.channels, c.padding, 11);
    const Tensors outputs = Predict(*model, picture);
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs[0].size(), static_cast<std::size_t>(width * height * c.channels));
    for (int plane = 0; plane < c.channels; ++plane) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Outputs are planar, one whole plane after the other, each row by row without
                // padding. Plane 1, y 2, x 3 of the 7 x 5 picture is (5 + 2) * 7 + 3 = 52.
                const std::size_t index = (static_cast<std::size_t>(plane) * height + y) * width + x;
                // ASSERT_NEAR stops at the first wrong sample; a swapped channel would otherwise
                // report dozens of them.
                ASSERT_NEAR(outputs[0][index], Expected(picture, x, y, plane, c.unitScale), 1e-6)
                    << "plane " << plane << " at " << x << "," << y;
            }
        }
    }
}

// Each channel count runs with both scalings and with padded rows, which are 16, 26, 10 and 32
// bytes long in the cases with padding.
INSTANTIATE_TEST_SUITE_P(ChannelsScalesAndStrides, IdentityModelTest,
                         ::testing::Values(IdentityCase{1, true, 0}, IdentityCase{1, true, 9},
                                           IdentityCase{3, true, 0}, IdentityCase{3, true, 5},
                                           IdentityCase{1, false, 3}, IdentityCase{3, false, 11}));

TEST_F(DeepNeuralModelTest, ConvolutionSeesRedAsItsFirstChannel)
{
    const auto model = Load(ModelPath("mix_3to1"), 3, 2, 1);
    // Two BGR pixels.
    const Picture picture{2, 1, 3, 6, {10, 20, 30, 0, 0, 255}};
    const Tensors outputs = Predict(*model, picture);
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs[0].size(), 2u);
    // Red counts once, green twice and blue four times, so a swap changes the sum: the bytes 10,
    // 20, 30 give 30 + 40 + 40 = 110, while blue taken as the first channel would give 10 + 40 +
    // 120 = 170.
    EXPECT_NEAR(outputs[0][0], (30 * 1 + 20 * 2 + 10 * 4) / 255.0f, 1e-5);
    // The second pixel is pure red, 255 * 1 / 255 = 1; read in the wrong order it would give 4.
    EXPECT_NEAR(outputs[0][1], 1.0f, 1e-5);
}

TEST_F(DeepNeuralModelTest, OutputsComeInTheOrderOfTheModel)
{
    const auto model = Load(ModelPath("constants"), 1, 4, 3);
    const Tensors outputs = Predict(*model, MakePicture(4, 3, 1, 0, 3));
    ASSERT_EQ(outputs.size(), 2u);
    // 0.25 and 0.75 are exact as floats, so plain equality will do. The constants do not depend on
    // the picture, and their difference gives away swapped outputs.
    EXPECT_EQ(outputs[0], std::vector<float>(12, 0.25f));
    EXPECT_EQ(outputs[1], std::vector<float>(12, 0.75f));
}

TEST_F(DeepNeuralModelTest, ShapeListReshapesTheInput)
{
    const auto model = Load(ModelPath("flat"), 3, 2, 2);
    const Picture picture = MakePicture(2, 2, 3, 4, 5);
    // Three planes of 2 x 2 hold 12 values, which the shape {1, 12} lays out as one row, still
    // plane after plane.
    const Tensors outputs = Predict(*model, picture, {1, 12});
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs[0].size(), 12u);
    for (int plane = 0; plane < 3; ++plane) {
        // i counts through a plane row by row: i = 3 is the pixel x 1, y 1, found for plane 1 at
        // output 1 * 4 + 3 = 7.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(outputs[0][plane * 4 + i], Expected(picture, i % 2, i / 2, plane, true), 1e-6);
    }
    // The first shape has 11 values instead of 12, the second has a zero dimension. The third
    // multiplies to 2^80, which wraps to 0 in 64 bits, so a bare product would not show how large
    // it is.
    for (const std::vector<unsigned long>& wrong :
         {std::vector<unsigned long>{1, 11}, std::vector<unsigned long>{0, 12},
          std::vector<unsigned long>{1ul << 40, 1ul << 40}}) {
        EXPECT_THROW(Predict(*model, picture, wrong), InferenceException);
    }
}

TEST_F(DeepNeuralModelTest, PicturesThatDoNotFitAreRefused)
{
    const auto model = Load(ModelPath("identity_3"), 3, 4, 4);
    const Picture picture = MakePicture(4, 4, 3, 0, 1);
    EXPECT_THROW(model->Predict(nullptr, picture.stride, {}), InferenceException);
    // A row of four pixels takes 4 * 3 = 12 bytes, so 11 is the largest stride that has to be
    // refused.
    EXPECT_THROW(model->Predict(picture.bytes.data(), picture.stride - 1, {}), InferenceException);
}

TEST_F(DeepNeuralModelTest, ModelsPredictIndependentlyOnTwoThreads)
{
    const auto identity = Load(ModelPath("identity_1"), 1, 16, 16);
    const auto mix = Load(ModelPath("mix_3to1"), 3, 16, 16);
    // Each thread reports through a bool of its own, which the test reads only after the join, so
    // no lock is needed.
    const auto run = [](DeepNeuralModel& model, int channels, bool& correct) {
        correct = true;
        // A new seed each round changes the picture, so an answer left over from the round before
        // does not pass.
        for (std::uint32_t round = 0; round < 40 && correct; ++round) {
            const Picture picture = MakePicture(16, 16, channels, 3, round);
            const Tensors outputs = Predict(model, picture);
            const float first =
                channels == 1
                    ? Expected(picture, 0, 0, 0, true)
                    : (picture.At(0, 0, 2) + 2.0f * picture.At(0, 0, 1) + 4.0f * picture.At(0, 0, 0)) /
                          255.0f;
            // The sizes are checked first because && stops there, before outputs[0][0] could be
            // read from an empty result.
            correct =
                outputs.size() == 1 && outputs[0].size() == 256 && std::abs(outputs[0][0] - first) < 1e-5f;
        }
    };
    bool identityCorrect = false;
    bool mixCorrect = false;
    // std::thread copies its arguments, so std::ref is needed to hand over the model and the flag
    // themselves.
    std::thread first(run, std::ref(*identity), 1, std::ref(identityCorrect));
    std::thread second(run, std::ref(*mix), 3, std::ref(mixCorrect));
    first.join();
    second.join();
    EXPECT_TRUE(identityCorrect);
    EXPECT_TRUE(mixCorrect);
}

// A file that fixes its input size runs at that size whatever the caller asks; a dynamic one at the
// caller's.
TEST_F(DeepNeuralModelTest, AFileThatFixesItsInputSizeRunsAtIt)
{
    const auto fixed = Load(ModelPath("fixed_3"), 3, 32, 16);
    EXPECT_TRUE(fixed->HasFixedSize());
    EXPECT_EQ(fixed->GetInputWidth(), 64);
    EXPECT_EQ(fixed->GetInputHeight(), 64);
    const Picture picture = MakePicture(64, 64, 3, 5, 3);
    const Tensors outputs = Predict(*fixed, picture);
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs[0].size(), 3u * 64 * 64);
    // The last sample of the second plane, index 4096 + 4032 + 63 = 8191: it is right only if all
    // 64 rows and columns were read with the padded stride.
    EXPECT_NEAR(outputs[0][64 * 64 + 63 * 64 + 63], Expected(picture, 63, 63, 1, true), 1e-6f);
    // A picture of the caller's smaller size has rows too short for the model.
    const Picture small = MakePicture(32, 16, 3, 0, 3);
    // Its rows have 32 * 3 = 96 bytes where the model needs 64 * 3 = 192. The stride alone reveals
    // this, as the height is not passed.
    EXPECT_THROW(Predict(*fixed, small), InferenceException);

    const auto dynamic = Load(ModelPath("identity_3"), 3, 32, 16);
    EXPECT_FALSE(dynamic->HasFixedSize());
    EXPECT_EQ(dynamic->GetInputWidth(), 32);
    EXPECT_EQ(dynamic->GetInputHeight(), 16);
}

// Models of one file and arguments share one network; a rewritten file, or other arguments, build anew.
TEST_F(DeepNeuralModelTest, OneFileAndArgumentsBuildOneNetwork)
{
    const std::string path = ModelPath("cached");
    // A copy under its own name, so networks that other tests built from identity_1 cannot be
    // taken for this one.
    WriteFile(path, ReadFile(ModelPath("identity_1")));
    // The counter is shared by the whole process and other tests raise it too, so only differences
    // from here on are compared.
    const std::uint64_t before = DeepNeuralModel::GetNetworksBuilt();
    {
        const auto first = Load(path, 1, 8, 8);
        const auto second = Load(path, 1, 8, 8);
    }
    // Both earlier models are gone by now, yet no second network may be built: the cache has to
    // keep one that no model holds.
    const auto third = Load(path, 1, 8, 8);
    EXPECT_EQ(DeepNeuralModel::GetNetworksBuilt(), before + 1);
    // Only the height differs from the loads above, which is enough to need another network.
    Load(path, 1, 8, 4);
    EXPECT_EQ(DeepNeuralModel::GetNetworksBuilt(), before + 2);

    // Another model under the same name: the old network keeps serving the model that holds it.
    WriteFile(path, ReadFile(ModelPath("constants")));
    const auto rewritten = Load(path, 1, 8, 8);
    EXPECT_EQ(DeepNeuralModel::GetNetworksBuilt(), before + 3);
    const Picture picture = MakePicture(8, 8, 1, 0, 4);
    // The number of outputs tells the networks apart: the constants model has two, the identity
    // model one.
    EXPECT_EQ(Predict(*rewritten, picture).size(), 2u);
    EXPECT_EQ(Predict(*third, picture).size(), 1u);
}

// The bound drops only networks nobody holds: models kept beyond it still predict, and the ones dropped
// are built again.
TEST_F(DeepNeuralModelTest, TheCacheBoundNeverDropsANetworkInUse)
{
    std::vector<std::unique_ptr<DeepNeuralModel>> held;
    // Ten widths make ten different networks of one file, and held keeps them all in use at once.
    for (int size = 1; size <= 10; ++size)
        held.push_back(Load(ModelPath("identity_1"), 1, size, 3));
    for (int size = 1; size <= 10; ++size) {
        const Picture picture = MakePicture(size, 3, 1, 1, static_cast<std::uint32_t>(size));
        const Tensors outputs = Predict(*held[static_cast<std::size_t>(size - 1)], picture);
        ASSERT_EQ(outputs.size(), 1u);
        ASSERT_EQ(outputs[0].size(), static_cast<std::size_t>(size * 3));
        // The last value belongs to the last pixel of the third row, x = size - 1, y = 2, so it
        // also depends on the width this model was built for.
        EXPECT_NEAR(outputs[0].back(), Expected(picture, size - 1, 2, 0, true), 1e-6f);
    }
    // With no model left, the networks may be dropped, and the loads below show how many were.
    held.clear();
    const std::uint64_t before = DeepNeuralModel::GetNetworksBuilt();
    for (int size = 1; size <= 10; ++size)
        Load(ModelPath("identity_1"), 1, size, 3);
    // Each width is loaded once, so this passes when no more than five of the ten are still found
    // in the cache. The exact bound is not fixed here.
    EXPECT_GE(DeepNeuralModel::GetNetworksBuilt(), before + 5);
}

// Two threads with models of one key share its network and still each get their own answers.
TEST_F(DeepNeuralModelTest, TwoThreadsOnOneNetworkPredictRight)
{
    const auto run = [](bool& correct, std::uint32_t seed) {
        // The model is built inside the thread, so the two threads may also meet while the shared
        // network is being looked up or built.
        const auto model = Load(ModelPath("identity_3"), 3, 24, 24);
        correct = true;
        for (std::uint32_t round = 0; round < 40 && correct; ++round) {
            const Picture picture = MakePicture(24, 24, 3, 2, seed + round);
            const Tensors outputs = Predict(*model, picture);
            // Two samples far apart are compared. With planes of 24 * 24 = 576 values, index 5 is
            // plane 0, x 5, y 0, and 2 * 576 + 25 is plane 2, x 1, y 1, since 25 = 24 + 1.
            correct = outputs.size() == 1 && outputs[0].size() == 3u * 24 * 24 &&
                      std::abs(outputs[0][5] - Expected(picture, 5, 0, 0, true)) < 1e-6f &&
                      std::abs(outputs[0][2 * 576 + 25] - Expected(picture, 1, 1, 2, true)) < 1e-6f;
        }
    };
    bool first = false;
    bool second = false;
    // Seeds 100 to 139 and 900 to 939 do not overlap, so the threads never work on the same seed
    // and an answer delivered to the wrong one is noticed.
    std::thread a(run, std::ref(first), 100);
    std::thread b(run, std::ref(second), 900);
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

// OpenCV's thread count is the process's, set once when the runtime starts: building a model leaves it.
TEST_F(DeepNeuralModelTest, BuildingAModelLeavesOpenCvThreadsAlone)
{
    const int before = cv::getNumThreads();
    cv::setNumThreads(1);
    Load(ModelPath("identity_1"), 1, 4, 4);
    // EXPECT_EQ rather than ASSERT_EQ, so that a failure still reaches the line that restores the
    // count for the tests after this one.
    EXPECT_EQ(cv::getNumThreads(), 1);
    cv::setNumThreads(before);
}

// Model files are outside input: whatever they hold, building the model fails cleanly.
TEST_F(DeepNeuralModelTest, MissingAndDamagedModelFilesThrow)
{
    // The fixed seed makes the garbage the same on every run.
    std::mt19937 random(9);
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>(random()));
    const QByteArray model = ReadFile(ModelPath("mix_3to1"));
    // The cases range from no data at all to nearly whole models: "cut" lacks just the last three
    // bytes, and "bad_tail" is a complete model followed by 64 bytes of garbage, so its damage
    // appears only after a valid beginning.
    const std::vector<std::pair<std::string, QByteArray>> damaged = {
        {"empty", QByteArray()},
        {"garbage", garbage},
        {"text", QByteArray("not a model\n")},
        {"truncated", model.left(model.size() / 2)},
        {"cut", model.left(model.size() - 3)},
        {"bad_tail", model + garbage.left(64)},
    };
    for (const auto& file : damaged) {
        SCOPED_TRACE(file.first);
        const std::string path = ModelPath("damaged_" + file.first);
        WriteFile(path, file.second);
        EXPECT_THROW(Load(path, 3, 8, 8), InferenceException);
    }
    EXPECT_THROW(Load(ModelPath("missing"), 3, 8, 8), std::exception);
    // The libraries folder itself is a path that exists but is no file.
    EXPECT_THROW(Load(s_libraries, 3, 8, 8), std::exception);
    try {
        Load(ModelPath("missing"), 3, 8, 8);
    } catch (const InferenceException& e) {
        // get_error_info returns null when the exception carries no file name, so the pointer is
        // checked before it is read.
        const std::string* file = boost::get_error_info<TagFilename>(e);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(*file, ModelPath("missing"));
    }
}

TEST_F(DeepNeuralModelTest, ArgumentsOutsideTheModelsRangeThrow)
{
    const std::string path = ModelPath("identity_3");
    // Each call here has a single wrong argument, so an exception points to that one. The last
    // calls the constructor directly because Load passes Onnx itself.
    EXPECT_THROW(Load(path, 2, 8, 8), InferenceException);
    EXPECT_THROW(Load(path, 3, 0, 8), InferenceException);
    EXPECT_THROW(Load(path, 3, 8, -1), InferenceException);
    EXPECT_THROW(DeepNeuralModel(path, 3, 8, 8, true, static_cast<DeepNeuralModel::FrameWork>(1)),
                 InferenceException);
}

// Model paths come from settings and project files: only the downloaded libraries are read.
TEST_F(DeepNeuralModelTest, ModelsOutsideTheLibrariesAreRefused)
{
    QTemporaryDir outside;
    const std::string copy = outside.filePath("identity_1.dat").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(ModelPath("identity_1")), QString::fromStdString(copy)));
    const std::string linked = ModelPath("linked");
    // The link lies inside the libraries while its target does not, so the path must be judged
    // after links are resolved.
    ASSERT_TRUE(QFile::link(QString::fromStdString(copy), QString::fromStdString(linked)));
    // The third path begins with the libraries folder and then climbs out of it, so comparing the
    // beginning of the unresolved text would let it through.
    for (const std::string& path : {copy, linked,
                                    s_libraries + "/../../../../../../" +
                                        QDir(outside.path()).dirName().toStdString() + "/identity_1.dat"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Load(path, 1, 4, 4), InferenceException);
    }
    // The same file inside the libraries, named through a detour that stays inside, is read.
    EXPECT_NO_THROW(Load(s_libraries + "/../libraries/identity_1.dat", 1, 4, 4));
}

}  // namespace
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor

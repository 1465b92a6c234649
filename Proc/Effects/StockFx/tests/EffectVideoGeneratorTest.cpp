/*
 * Runs the real picture loader on the built-in resources and on temporary folders, and checks what
 * it loads, when it throws and how long it keeps a picture. Loader starts the shared runtime,
 * creates the effect and gives it the settings; Load adds a single run. The size tells which
 * picture was loaded: a 7 x 5 file cannot be mistaken for the 210 x 210 resource of the same name.
 * The last test goes past the effect and reads the PNG headers of the resources directly.
 */
#include "StockTestSupport.h"

#include <StockFx/EffectVideoGenerator.h>

#include <Testing/LogCapture.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

using Generator = SettingsEffectVideoGenerator;

SP<IOneInputEffectVideo> Loader(const Generator& settings)
{
    StartStockRuntime();
    // Create ignores both arguments, so null pointers are enough.
    SP<IOneInputEffectVideo> effect = Stock::EffectVideoGenerator::Create(nullptr, nullptr);
    effect->SetSettings(settings);
    return effect;
}

// Starts from a null frame, so a picture in the result can only come from the effect. The returned
// pointer keeps it alive after the temporary effect is gone.
SP<IDataVideo> Load(const Generator& settings)
{
    SP<IDataVideo> frame;
    Loader(settings)->Process(frame);
    return frame;
}

// ASSERT_TRUE needs a function returning void and leaves only this one: after a failed save the
// test is marked as failed, but the caller goes on.
void WritePng(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(image.save(path, "PNG"));
}

// Runs the effect and returns the first line of the exception's text, leaving out whatever follows
// the message. Without an exception it returns a text that matches none of the expected messages.
// The const_cast is valid because the effects passed in are not const objects themselves.
std::string CannotOpen(const IOneInputEffectVideo& effect, SP<IDataVideo>& frame)
{
    try {
        const_cast<IOneInputEffectVideo&>(effect).Process(frame);
    } catch (const EffectException& e) {
        const std::string text = e.what();
        return text.substr(0, text.find('\n'));
    }
    return "no exception";
}

// The built-in pictures by prefix; a folder's Name.png comes first when it exists, and otherwise the
// built-in one is used after an error line.
TEST(EffectVideoGeneratorTest, LoadsFromTheFolderOrTheResources)
{
    const SP<IDataVideo> metal = Load(Generator(Generator::PREFIX_TEXTURE, "Metal"));
    ASSERT_TRUE(metal);
    EXPECT_EQ(metal->GetFrameInfo()->width, 210u);
    EXPECT_EQ(metal->GetFrameInfo()->height, 210u);
    const SP<IDataVideo> heart = Load(Generator(Generator::PREFIX_BOKEH, "heart"));
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->GetFrameInfo()->width, 256u);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WritePng(folder.filePath("Metal.png"), 7, 5);
    const SP<IDataVideo> local =
        Load(Generator(Generator::PREFIX_TEXTURE, "Metal", folder.path().toStdString()));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->GetFrameInfo()->width, 7u);
    EXPECT_EQ(local->GetFrameInfo()->height, 5u);

    const Zelbor::Testing::LogCapture log;
    // The folder holds "Metal.png" but no "Water.png", so the loader has to fall back.
    const SP<IDataVideo> fallback =
        Load(Generator(Generator::PREFIX_TEXTURE, "Water", folder.path().toStdString()));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->GetFrameInfo()->width, 210u);
    // Joined in the same way as in the loader, with QDir's separator, because the log line is
    // compared as text.
    const std::string missing = (folder.path() + QDir::separator() + "Water.png").toStdString();
    EXPECT_TRUE(log.Has(google::GLOG_ERROR,
                        "Local file " + missing + " doesn't exist, trying to use resource path instead."));
}

// An unknown prefix, a name nobody has and a name that reaches outside its folder throw, leave the frame
// and do not count.
TEST(EffectVideoGeneratorTest, BadSettingsThrow)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("sub"));
    // This file lies directly above "sub", so without the name check "../outside" would find it
    // and load it.
    WritePng(root.filePath("outside.png"), 4, 4);
    const std::string sub = root.filePath("sub").toStdString();
    struct Case
    {
        Generator settings;
        std::string message;
    };
    // The first case has a good name but no folder for its prefix. The last one passes length 7 to
    // keep the zero byte inside "Metal\0x"; the exception text is read as a C string and ends at
    // that byte, so the expected message has no closing quote.
    const std::vector<Case> cases = {
        {Generator(Generator::PREFIX_NONE, "Metal"), "Cannot find prefix"},
        {Generator(Generator::PREFIX_TEXTURE, "Nothing"), "Cannot open \":/texture/Nothing\""},
        {Generator(Generator::PREFIX_TEXTURE, "../outside", sub), "Cannot open \":/texture/../outside\""},
        {Generator(Generator::PREFIX_BOKEH, "a/b", sub), "Cannot open \":/bokeh_template/a/b\""},
        {Generator(Generator::PREFIX_TEXTURE, "a\\b", sub), "Cannot open \":/texture/a\\b\""},
        {Generator(Generator::PREFIX_TEXTURE, std::string("Metal\0x", 7)), "Cannot open \":/texture/Metal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const SP<IOneInputEffectVideo> effect = Loader(c.settings);
        const SP<IDataVideo> input =
            BgraFrame(3, 2, [](std::uint32_t, std::uint32_t) { return 0xFF102030u; });
        SP<IDataVideo> frame = input;
        // Compares only as many characters as the case expects, which lets a case give just the
        // start of a message.
        EXPECT_EQ(CannotOpen(*effect, frame).substr(0, c.message.size()), c.message);
        // The loader assigns the frame only after a successful load, so the very same input object
        // must still be there.
        EXPECT_EQ(frame.get(), input.get());
        EXPECT_EQ(CountOf(*effect), 0u);
    }
}

// The picture is loaded once and handed out until the settings change.
TEST(EffectVideoGeneratorTest, KeepsThePictureUntilTheSettingsChange)
{
    const SP<IOneInputEffectVideo> effect = Loader(Generator(Generator::PREFIX_TEXTURE, "Paper"));
    // One run starts with a frame and the other with null; both must end with the same picture, as
    // the loader does not look at what comes in.
    SP<IDataVideo> first = BgraFrame(3, 2, [](std::uint32_t, std::uint32_t) { return 0u; });
    SP<IDataVideo> second;
    effect->Process(first);
    effect->Process(second);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->GetFrameInfo()->height, 150u);
    // The run served from the kept picture counts like the one that loaded it.
    EXPECT_EQ(CountOf(*effect), 2u);

    // Setting equal settings is no change, so the picture must survive. Since first still holds
    // it, a reloaded picture could not have the same address and the pointer comparison is
    // reliable.
    effect->SetSettings(Generator(Generator::PREFIX_TEXTURE, "Paper"));
    SP<IDataVideo> same;
    effect->Process(same);
    EXPECT_EQ(same.get(), first.get());

    // A different name drops the kept picture, and the next run loads the new one.
    effect->SetSettings(Generator(Generator::PREFIX_TEXTURE, "Sunshine"));
    SP<IDataVideo> next;
    effect->Process(next);
    EXPECT_NE(next.get(), first.get());
    EXPECT_EQ(next->GetFrameInfo()->height, 156u);

    // No name: empty, the frame passes.
    effect->SetSettings(Generator(Generator::PREFIX_TEXTURE, ""));
    SP<IDataVideo> untouched;
    effect->Process(untouched);
    EXPECT_FALSE(untouched);
}

// The built-in pictures in their sizes and PNG colour types (0 grey, 2 RGB) and bit depths.
TEST(EffectVideoGeneratorTest, BuiltInPicturesHaveTheirSizesAndTypes)
{
    StartStockRuntime();
    struct Case
    {
        const char* path;
        std::uint32_t width, height;
        int colourType, bitDepth;
    };
    const std::vector<Case> cases = {
        {":/texture/Bokeh", 210, 210, 2, 8},         {":/texture/BokehNew", 210, 140, 2, 8},
        {":/texture/Grunge", 210, 140, 0, 8},        {":/texture/Grungy", 210, 140, 2, 8},
        {":/texture/Hearts", 210, 202, 2, 8},        {":/texture/Metal", 210, 210, 2, 8},
        {":/texture/NightLights", 210, 210, 2, 8},   {":/texture/Paper", 210, 150, 2, 8},
        {":/texture/Stars", 210, 210, 0, 8},         {":/texture/Sunshine", 210, 156, 2, 8},
        {":/texture/VintageGrunge", 210, 140, 2, 8}, {":/texture/Water", 210, 210, 2, 8},
        {":/bokeh_template/circle", 256, 256, 0, 8}, {":/bokeh_template/heart", 256, 256, 0, 8},
        {":/bokeh_template/star", 256, 256, 0, 8},   {":/bokeh_template/triangle", 256, 256, 0, 8},
        {":/bokeh_template/test", 22, 22, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // 26 bytes reach just far enough: 8 of signature, 4 of chunk length and 4 of chunk type,
        // then the width at 16, the height at 20, the bit depth at 24 and the colour type at 25.
        const QByteArray head = file.read(26);
        ASSERT_EQ(head.size(), 26);
        ASSERT_EQ(head.mid(12, 4), QByteArray("IHDR"));
        // Goes through unsigned char because char may be signed: 210 is 0xD2 and would otherwise
        // be extended to 0xFFFFFFD2 and spoil the sums below.
        const auto byte = [&](int i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(head[i]));
        };
        // PNG stores its numbers with the highest byte first: a width of 256 is 0, 0, 1, 0, and
        // only the third byte, shifted by 8, adds to it.
        EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), c.width);
        EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), c.height);
        EXPECT_EQ(static_cast<int>(byte(24)), c.bitDepth);
        EXPECT_EQ(static_cast<int>(byte(25)), c.colourType);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor

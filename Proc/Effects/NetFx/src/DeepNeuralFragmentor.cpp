/*
 * Runs a model over a larger frame by splitting it into tiles and joining the predictions.
 * SetSettings has to succeed first: it checks the tiling, loads the model and prepares the
 * converter, pad and cutter. Process in the base then calls ProcessImpl, which takes a working
 * frame through those three, swaps each tile for its prediction and hands the tiles to the
 * stitcher. The caller's frame pointer is exchanged only at the end, so a stop or an exception
 * leaves it alone.
 */
#include <NetFx/DeepNeuralFragmentor.h>

#include <NetFx/DeepNeuralBase.h>
#include <NetFx/OutputConversion.h>

#include <PictureParams/SettingsEffectCutter.h>
#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>
#include <PictureParams/SettingsEffectStitcher.h>

#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Settings/SettingsEffectPad.h>

#include <BaseRuntime/Exceptions/ImageFxException.h>
#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace {

// A margin kept as an unsigned amount that stands for a negative number.
bool IsNegativeAmount(std::uint32_t amount)
{
    // A negative int stored unsigned lands above INT_MAX: -1 becomes 4294967295, past the limit of
    // 2147483647.
    return amount > static_cast<std::uint32_t>(INT_MAX);
}

// The tiling must advance: margins and overlaps not negative, and each tile longer than its overlaps.
void CheckFragmentorTiling(const SettingsEffectDeepNeuralFragmentor& settings)
{
    const CropInfo& crop = settings.crop;
    if (settings.overlapX < 0 || settings.overlapY < 0 || IsNegativeAmount(crop.left) ||
        IsNegativeAmount(crop.right) || IsNegativeAmount(crop.top) || IsNegativeAmount(crop.bottom))
        BOOST_THROW_EXCEPTION(AddStack(EffectException("Tile margins and overlaps cannot be negative")));
    // Summed in 64 bits, since three amounts of up to INT_MAX each would overflow an int.
    const std::int64_t overlapX =
        static_cast<std::int64_t>(crop.left) + settings.overlapX + static_cast<std::int64_t>(crop.right);
    const std::int64_t overlapY =
        static_cast<std::int64_t>(crop.top) + settings.overlapY + static_cast<std::int64_t>(crop.bottom);
    // Equality is refused too, as the step would be zero. A tile of 256 with margins of 16 and an
    // overlap of 32 loses 64 and steps by 192; a tile of 64 would not move.
    if (settings.width <= overlapX || settings.height <= overlapY)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException("Tile margins and overlaps leave no step between tiles")));
}

class DeepNeuralFragmentor : public DeepNeuralBase<SettingsEffectDeepNeuralFragmentor>
{
public:
    DeepNeuralFragmentor(const SP<const IEffectFactory>& effectFactory,
                         const SP<const IFactoryDataVideo>& frameFactory)
        : DeepNeuralBase(effectFactory, frameFactory),
          m_cutter(effectFactory->CreateVarInputEffect(SettingsEffectCutter::CLASS_ID, ImplNames::DEFAULT,
                                                       nullptr)),
          m_pad(
              effectFactory->CreateOneInputEffect(SettingsEffectPad::CLASS_ID, ImplNames::DEFAULT, nullptr)),
          m_progress(Core::g_ProgressControllerStub),
          m_stitcher(effectFactory->CreateVarInputEffect(SettingsEffectStitcher::CLASS_ID, ImplNames::DEFAULT,
                                                         nullptr))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using DeepNeuralBase::SetSettings;

    // A new model part loads the model (kept settings and model on failure); new tiling alone
    // reconfigures the cutter and the pad. EffectException for tiling that cannot advance.
    void SetSettings(const SettingsEffectDeepNeuralFragmentor& settings) override
    {
        const bool sameModel = settings == m_settings;
        if (sameModel && settings.overlapX == m_settings.overlapX &&
            settings.overlapY == m_settings.overlapY && settings.crop == m_settings.crop)
            return;
        CheckFragmentorTiling(settings);
        if (!sameModel) {
            std::unique_ptr<Neural::DeepNeuralModel> model = LoadModel(settings);
            // A model without a fixed size skips this check. The new model stays in a local until
            // it passes, so a throw keeps the old one.
            if (model->HasFixedSize() &&
                (model->GetInputWidth() != settings.width || model->GetInputHeight() != settings.height)) {
                BOOST_THROW_EXCEPTION(AddStack(
                    ImageFxException("The model's input size " + std::to_string(model->GetInputWidth()) +
                                     "x" + std::to_string(model->GetInputHeight()) + " is not its tile's")
                    << TagImageFxErrorCode(NNModelFileCorrupted) << TagFilename(settings.modelPath)));
            }
            m_model = std::move(model);
            m_converter->SetSettings(ConverterSettings(settings.channels));
        }
        // Assigned directly, because the base's SetSettings returns early when the model part is
        // equal and would drop a change of tiling alone.
        m_settings = settings;
        const CropInfo& crop = m_settings.crop;
        // Neighbouring tiles share both margins as well as the overlap: 16 + 32 + 16 makes 64, so
        // that 32 pixels remain for blending once the margins are cut off.
        m_cutter->SetSettings(SettingsEffectCutter(
            m_settings.width, m_settings.height,
            static_cast<int>(crop.left) + m_settings.overlapX + static_cast<int>(crop.right),
            static_cast<int>(crop.top) + m_settings.overlapY + static_cast<int>(crop.bottom)));
        m_pad->SetSettings(SettingsEffectPad(crop, SettingsEffectPad::PAD_MIRROR));
    }

    // A null controller brings back the one that reports nowhere.
    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        m_progress = controller ? controller : Core::g_ProgressControllerStub;
    }

protected:
    bool IsSettingsValid() const override { return m_settings.IsValid(); }

    bool ProcessImpl(SP<IDataVideo>& frame) override
    {
        if (!m_model)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("No model is loaded")));
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        const CropInfo crop = m_settings.crop;

        // A second pointer for the steps to replace, while frame keeps the caller's picture until
        // a result exists.
        SP<IDataVideo> work = frame;
        m_converter->Process(work);
        m_pad->Process(work);
        std::vector<SP<IDataVideo>> tiles{work};
        m_cutter->Process(tiles);

        const int format = m_settings.channels == 1 ? PIX_FMT_GRAY8 : PIX_FMT_BGR24;
        const std::size_t planeSize = static_cast<std::size_t>(m_settings.width) * m_settings.height;
        const long long count = static_cast<long long>(tiles.size());
        // Held locally so that one controller gets the maximum and the steps, even if m_progress
        // is replaced during the run.
        const SP<Core::IProgressController> progress = m_progress;
        progress->SetMaximum(count);
        progress->SetProgress(0);
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const ConstPlane plane = static_cast<const IDataVideo&>(*tiles[t]).GetPlane(0);
            const std::vector<std::vector<float>> outputs = m_model->Predict(plane.data, plane.stride, {});
            if (outputs.empty())
                BOOST_THROW_EXCEPTION(AddStack(EffectException("The model gave no output")));
            SP<IDataVideo> predicted = m_frameFactory->CreateDataVideo(format, tiles[t]->GetFrameInfo());
            ConvertOutput(outputs.front(), *predicted, planeSize, m_settings.channels);
            tiles[t] = predicted;
            // Asked after each prediction, the last one included, so a stop there still discards
            // the whole run.
            if (progress->CheckForStop())
                return false;
            progress->IncProgress(1);
            const long long i = static_cast<long long>(t) + 1;
            // Adding 0.49 rounds to the nearest percent with halves going down: 2 of 3 gives 67, 1
            // of 8 gives 12.
            VLOG(30) << i << " (" << count << "): " << static_cast<int>(i * 100.0 / count + 0.49) << "%";
        }

        // The stitcher gets the overlap alone and the margins apart in Extra, unlike the cutter,
        // which takes their sum. A 4000 x 3000 frame with margins of 16 is stitched at 4032 x
        // 3032.
        SettingsEffectStitcher stitcher(static_cast<int>(info.width + crop.left + crop.right),
                                        static_cast<int>(info.height + crop.top + crop.bottom),
                                        m_settings.overlapX, m_settings.overlapY);
        stitcher.Extra = {{static_cast<int>(crop.left), static_cast<int>(crop.right),
                           static_cast<int>(crop.top), static_cast<int>(crop.bottom)}};
        m_stitcher->SetSettings(stitcher);
        SP<IDataVideo> result = m_stitcher->Process(tiles);
        if (!result)
            BOOST_THROW_EXCEPTION(AddStack(EffectException("The tiles could not be stitched")));
        // The region leaves the padding out: with margins of 16 it starts at (16, 16) and has the
        // caller's size again.
        result->SetRegion(crop.left, crop.top, info.width, info.height);
        frame = result;
        return true;
    }

private:
    RefCountImpl m_refCount;
    SP<IVarInputEffectVideo> m_cutter;
    SP<IOneInputEffectVideo> m_pad;
    // Never null, so ProcessImpl uses it unchecked: it starts as the stub and goes back to it for
    // a null controller.
    SP<Core::IProgressController> m_progress;
    // Set up anew for each frame, because its size follows the frame's; the cutter and the pad are
    // set from the settings alone.
    SP<IVarInputEffectVideo> m_stitcher;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepNeuralFragmentor(const SP<const IEffectFactory>& effectFactory,
                                                    const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepNeuralFragmentor(effectFactory, frameFactory));
}

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor

/*
 * Runs a neural model over a video frame: the picture is resized, converted to grey or BGR, fed to
 * the model, and the output planes are scaled to the size in the settings. SetSettings must
 * succeed before ProcessImpl is called, since it builds the model and fits both effects to it.
 * Derived detectors override Process and turn the tensors from ProcessImpl into a result.
 */
#include <Neural/NeuralBase.h>

#include <NetInference/DeepNeuralModel.h>
#include <NetInference/ScaleOutputPlanes.h>
#include <PathHelper/ResourcePaths.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/NeuralException.h>
#include <BaseRuntime/Path/LibrariesFolders.h>

#include <glog/logging.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

SettingsColorspaceConverter ConverterSettings(int format)
{
    SettingsColorspaceConverter settings({format}, true);
    settings.SetPadColor(0, 0, 0);
    return settings;
}

// Exactly width x height, as every neural resize asks.
SettingsResizer ResizerSettings(int width, int height)
{
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SIZE;
    settings.Fit = SettingsResizer::FIT_EXACT;
    settings.Width = width;
    settings.Height = height;
    settings.AspectNum = 1;
    settings.AspectDen = 1;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    settings.Method = SettingsResizer::METHOD_BICUBIC;
    return settings;
}

[[noreturn]] void ThrowNeural(NeuralError code, const std::string& description, const std::string& path)
{
    // The path is attached only when there is one, so a handler has to cope with an error that
    // carries no TagFilename.
    NeuralException error(description);
    error << TagNeuralErrorCode(code);
    if (!path.empty())
        error << TagFilename(path);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

}  // namespace

NeuralBase::NeuralBase(const SP<const IEffectFactory>& effectFactory)
    : m_resizer(effectFactory->CreateOneInputEffect(SettingsResizer::CLASS_ID, ImplNames::DEFAULT, nullptr)),
      m_converter(effectFactory->CreateOneInputEffect(SettingsColorspaceConverter::CLASS_ID,
                                                      ImplNames::DEFAULT, nullptr))
{
    // Grey is only the starting format; SetSettings chooses again once the channel count is known.
    m_converter->SetSettings(ConverterSettings(PIX_FMT_GRAY8));
}

NeuralBase::~NeuralBase() = default;

void NeuralBase::SetSettings(const SettingsNeural& settings)
{
    // Only the base part is compared, and an equal one returns before anything is stored. A change
    // of inputShape alone is therefore ignored and the earlier shape stays in use.
    if (static_cast<const BaseSettingsDeepNeuralModel&>(settings) == m_settings)
        return;
    // The model is built in a local first. If that throws, m_settings, m_model and both effects
    // stay as they were, and a repeat of the same settings tries to build again.
    std::unique_ptr<DeepNeuralModel> model;
    try {
        model = std::make_unique<DeepNeuralModel>(settings.modelPath, settings.channels, settings.width,
                                                  settings.height, settings.modelFlag, DeepNeuralModel::Onnx);
    } catch (const std::exception& e) {
        ThrowNeural(ModelFileCorrupted, e.what(), std::string());
    }
    if (&settings != &m_settings)
        m_settings = settings;
    m_model = std::move(model);
    // The size comes from the model, not from the settings, because a file may fix its own input
    // size.
    m_resizer->SetSettings(ResizerSettings(m_model->GetInputWidth(), m_model->GetInputHeight()));
    m_converter->SetSettings(ConverterSettings(m_settings.channels == 3 ? PIX_FMT_BGR24 : PIX_FMT_GRAY8));
}

std::vector<std::vector<float>> NeuralBase::ProcessImpl(SP<IDataVideo>& frame)
{
    if (!m_model)
        ThrowNeural(ModelFileCorrupted, "No model is built", m_settings.modelPath);
    // The effects work through this local pointer, so the caller's frame pointer is not replaced.
    SP<IDataVideo> input = frame;
    m_resizer->Process(input);
    m_converter->Process(input);
    // Plane 0 holds the whole picture, as GRAY8 and BGR24 are both packed formats.
    const ConstPlane plane = static_cast<const IDataVideo&>(*input).GetPlane(0);
    std::vector<std::vector<float>> outputs =
        m_model->Predict(plane.data, plane.stride, m_settings.inputShape);
    return ScaleOutputPlanes(std::move(outputs), m_model->GetInputWidth(), m_model->GetInputHeight(),
                             m_settings.width, m_settings.height);
}

NeuralResult* NeuralBase::Process(SP<IDataVideo>&)
{
    // A derived class has to override this to give a result.
    BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented!")));
}

std::string NeuralBase::GetModelPath(DownloadableResourse::Item item)
{
    const std::string path = DownloadableResourse::GetResourcePath(
        RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), item);
    // Any place but Inside counts as not found, and the error carries the path.
    if (Core::LibrariesFolders::Resolve(path, Core::LibrariesFolders::Entry::File).place !=
        Core::LibrariesFolders::Place::Inside)
        ThrowNeural(ModelFileNotFound, "Cannot find neuromodel file", path);
    return path;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor

#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

#include <FormatInfo/Config/SimplePropertyConfig.h>

#include <BaseRuntime/Property/Property.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// The tags whose score is above 0.707, from the tag list read anew on every call, and the scores of the
// last output.
class AutoTagger : public NeuralBase
{
public:
    AutoTagger(const SP<const IEffectFactory>& effectFactory, std::string tagListPath)
        : NeuralBase(effectFactory), m_tagListPath(std::move(tagListPath))
    {
    }

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        std::vector<std::string> names;
        RudidUtil::Config::SimplePropertyConfig(m_tagListPath).Parse([&](const Core::Property& tag) {
            names.push_back(tag.GetName());
            return false;
        });
        const std::vector<std::vector<float>> outputs = ProcessImpl(frame);
        const std::vector<float>& scores = Detectors::FirstTensor(outputs);
        if (names.size() < scores.size()) {
            BOOST_THROW_EXCEPTION(
                AddStack(std::runtime_error("The tag list names " + std::to_string(names.size()) +
                                            " tags for " + std::to_string(scores.size()) + " scores")));
        }
        AutoTagResult result;
        for (std::size_t i = 0; i < scores.size(); ++i) {
            if (scores[i] > 0.707f)
                result.tags.push_back(names[i]);
        }
        result.scores = outputs.back();
        return new NeuralResult{std::move(result)};
    }

private:
    std::string m_tagListPath;
};

// The class, as the enumerator of the same name hides it outside this namespace.
using AutoTaggerDetector = AutoTagger;

}  // namespace

const std::string Resource::AutoTag = "AutoTag";
const std::string Resource::SysTagTr = "SysTagTr";

std::string Resource::GetName(const std::string& name)
{
    return ":/OrdelloUtil/configs/" + name + ".json";
}

NeuralBase* CreateAutoTagger(const SP<const IEffectFactory>& effectFactory, const std::string& tagListPath)
{
    // The model reads the whole picture, so its tag count (AUTO_TAGGER_OUTPUTS) is no input shape: the
    // shape list stays empty and the count is the length its first output has.
    return Detectors::Create<AutoTaggerDetector>(effectFactory, DownloadableResourse::AutoTagger, 256, 256, 3,
                                                 tagListPath);
}

NeuralBase* CreateAutoTagger(const SP<const IEffectFactory>& effectFactory)
{
    return CreateAutoTagger(effectFactory, Resource::GetName(Resource::AutoTag));
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor

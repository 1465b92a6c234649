/*
 * Describes the model downloads behind the automatic adjustment and HDR lighting buttons. Each key
 * maps to a recipe, a stored function that fills a button initializer with the models to fetch,
 * the texts and the animation. Create finds the recipe and runs it, so every call gets a fresh
 * initializer.
 */
#include <TirvaneAdjust/UI/AdjustDownloadRecipes.h>

#include <Neural/DownloadableResourse.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QCoreApplication>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

// Must equal the context literal repeated in the QT_TRANSLATE_NOOP calls below. Those need a
// literal because Qt's lupdate reads the source text and can't follow a constant.
const char* const RECIPE_CONTEXT = "Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget";
const QString MODEL_EXTENSION = QStringLiteral("dat.zip");
const QString MODEL_FOLDER = QStringLiteral("libraries");

using Recipe = std::function<DownloadableResourceButton::Initializer()>;

// A recipe for the models (catalogue numbers), the tool tip and the text (source texts).
Recipe MakeRecipe(std::vector<Proc::DownloadableResourse::Item> models, const char* tooltip, const char* text)
{
    // The model list is copied into the closure, but the two texts are kept as bare pointers, so
    // callers must pass string literals or others that live as long. Resource names are looked up
    // when the recipe runs, not during static initialisation.
    return [models, tooltip, text] {
        DownloadableResourceButton::Initializer initializer;
        for (Proc::DownloadableResourse::Item model : models) {
            initializer.items.push_back(
                DownloadableItem{QString::fromStdString(Proc::DownloadableResourse::GetResourceName(model)),
                                 MODEL_EXTENSION, MODEL_FOLDER});
        }
        initializer.tooltip = QString::fromUtf8(tooltip);
        initializer.moviePath = QString::fromLatin1(AdjustDownloadRecipes::MOVIE_PATH);
        initializer.enableOnError = true;
        // Context and source text travel separately, so the text can be translated later; the tool
        // tip above is likewise still the source text.
        initializer.textContext = RECIPE_CONTEXT;
        initializer.text = text;
        return initializer;
    };
}

// Defined after the constants the recipes read, since statics within one source file are
// initialised from top to bottom.
const std::vector<std::pair<int, Recipe>> g_initDownloadableResources = {
    {AdjustDownloadRecipes::AUTO_ADJUST,
     MakeRecipe(
         {Proc::DownloadableResourse::DeepAdjuster256, Proc::DownloadableResourse::ImageQualityAssessment},
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Autoadjustment tooltip"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "Adjust Automatically"))},
    {AdjustDownloadRecipes::HDR_LIGHTING,
     MakeRecipe(
         {Proc::DownloadableResourse::DeepEnhancerJedi, Proc::DownloadableResourse::DeepEnhancerSyth,
          Proc::DownloadableResourse::DeepHazeDetector256},
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "HDR Lighting Tooltip"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget", "HDR Lighting"))},
};

}  // namespace

const char* const AdjustDownloadRecipes::MOVIE_PATH = ":/TirvaneAdjust/Background/download/download.gif";

DownloadableResourceButton::Initializer AdjustDownloadRecipes::Create(int key)
{
    for (const auto& entry : g_initDownloadableResources) {
        if (entry.first == key)
            return entry.second();
    }
    // An unknown key is a caller's error and throws; no empty initializer is ever returned.
    BOOST_THROW_EXCEPTION(
        AddStack(std::out_of_range("No download recipe with the key " + std::to_string(key))));
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor

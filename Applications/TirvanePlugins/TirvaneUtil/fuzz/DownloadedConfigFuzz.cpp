// libFuzzer target: arbitrary bytes taken as the configurations that downloads bring, where the
// downloader leaves them in the resource folder "configs": as the resource list (list.json, whose names
// become the files fetched next), as the configuration of a resource folder ("backgrounds.json", whose
// items give the CRC each downloaded file is checked against) and as the status messages of the progress
// dialog ("progress_bar_messages.json"). A list must give only plain names; a configured CRC is read for
// the names the input lists and for a fixed one; the progress dialog takes a few messages. A crash, an
// exception leaving the readers or a sanitizer report is a fault.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// its seed configurations are in fuzz/corpus/DownloadedConfigFuzz/, written by this very target when
// GLIMMORA_FUZZ_WRITE_SEEDS names a folder (scripts/make-fuzz-seeds.sh).

#include "DownloadingUtil/ResourceChecks.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/UI/ProgressBar/StatusMessageHelper.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/FuzzTarget.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Zelbor;
using namespace Zelbor::Tirvane;

// What the downloader would have left in the configs folder: a list and a folder's configuration.
const char* const SEEDS[][2] = {
    {"list.json", R"({"config": {"schemaVersion": 0, "items": [{"name": "backgrounds", "hash": "1C291CA3"},)"
                  R"( {"name": "ad_button", "hash": "00000000"}, {"name": "appdata"}]}})"},
    {"backgrounds.json",
     R"({"config": {"schemaVersion": 0, "items": [{"name": "beach", "hash": "8F1D2A44", "size": 1024,)"
     R"( "locale": "en", "hidden": false}, {"name": "forest", "hash": ""}, {"name": "city"}]}})"},
    {"ad_button.json",
     R"({"config": {"schemaVersion": 0, "items": [{"name": "banner", "hash": "0A0B0C0D", "revision": 3,)"
     R"( "show": "once", "text": {"en": "New", "de": "Neu"}, "tooltip": {"en": "What is new"}}]}})"},
    {"progress_bar_messages.json",
     R"({"config": {"schemaVersion": 1, "plugins": {"none": {"en_US": [{"text": "Working on your photo."},)"
     R"( {"text": "Tip: press Ctrl+Z to undo."}]}, "objectErase": {"en_US": [{"text": "Filling the area."}]}}}})"},
    {"bare_items.json", R"({"items": [{"name": "a"}, {"name": "../b"}, {"name": ""}, {"name": 5}, 7]})"},
};

// The application object the resource folders need: its edition gives the product version folder; the
// user's folders lie in a folder of this run.
struct Environment
{
    QTemporaryDir root;
    int argc = 1;
    char name[32] = "DownloadedConfigFuzz";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<App::Application> application;
    std::unique_ptr<ConfigProviderManager> provider;
    QString configs;

    Environment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* variable :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = root.filePath(QString::fromLatin1(variable));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(variable, folder.toUtf8());
        }
        application = std::make_unique<App::Application>(argc, argv);
        const QString edition = root.filePath(QStringLiteral("edition.ini"));
        QFile file(edition);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationBaseTitle=Glimmora Studio\nGetApplicationName=GlimmoraApp\nGetStoreType=0\n");
        file.close();
        application->SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(edition.toStdString())), false);
        // Made, not started: the configurations answer from the folder, as before the list is fetched.
        provider = std::make_unique<ConfigProviderManager>();
        configs = GetConfigsPath();
        QDir().mkpath(configs);
    }
};

Environment& TheEnvironment()
{
    static Environment* const environment = new Environment();
    return *environment;
}

void Write(const QString& path, const std::uint8_t* data, std::size_t size)
{
    if (!Testing::WriteFile(path, data, size))
        __builtin_trap();
}

void WriteSeeds(const QString& folder)
{
    for (const auto& seed : SEEDS)
        Testing::WriteSeed(folder, QString::fromLatin1(seed[0]), std::string(seed[1]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Testing::StartFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Environment& environment = TheEnvironment();
    const QString list = environment.configs + QStringLiteral("/list.json");
    const QString folderConfig = environment.configs + QStringLiteral("/backgrounds.json");
    const QString messages = environment.configs + QLatin1Char('/') +
                             StatusMessageHelper::APPDATA_CONFIG_NAME + StatusMessageHelper::EXT;
    Write(list, data, size);
    Write(folderConfig, data, size);
    Write(messages, data, size);
    ResourceChecks::ResetHashCache();
    try {
        std::vector<QString> names = ResourceChecks::ListedConfigurations(list);
        for (const QString& name : names) {
            if (!ResourceChecks::IsPlainName(name))
                __builtin_trap();
        }
        names.push_back(QStringLiteral("beach"));
        const QString backgrounds =
            QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Backgrounds));
        for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
            const QString hash = ResourceChecks::GetResourceHash(backgrounds + QLatin1Char('/') + names[i] +
                                                                 QStringLiteral(".jpg"));
            // The same answer a second time, from what was read.
            if (ResourceChecks::GetResourceHash(backgrounds + QLatin1Char('/') + names[i] +
                                                QStringLiteral(".jpg")) != hash)
                __builtin_trap();
        }
        StatusMessageHelper helper;
        for (int i = 0; i < 3; ++i)
            helper.GetMessage();
        helper.Reset();
        helper.GetMessage();
    } catch (const std::exception&) {
        __builtin_trap();
    }
    return 0;
}

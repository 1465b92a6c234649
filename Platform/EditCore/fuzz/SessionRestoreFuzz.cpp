// libFuzzer target: arbitrary bytes read back as the settings file of a saved session when the editor
// restores it at start. The session folder holds, beside the input, the entry files of a real session
// (the image as opened, a cropped step, a selection mask, the metadata), written once per run by the
// document itself and given fixed names; the input names them (or not) as it likes. A new document is made
// on the folder, as the editor does with the last session, and undone and redone a few steps. Every input
// must end in a document or an OpenExceptionTirvane (memory shortages aside); a crash or a sanitizer
// report is a fault.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// its seed settings files are in fuzz/corpus/SessionRestoreFuzz/, written by this very target when
// GLIMMORA_FUZZ_WRITE_SEEDS names a folder (scripts/make-fuzz-seeds.sh).

#include "Document/SessionArchive.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/DataIO/DataInputFile.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <Testing/FuzzTarget.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <string>

namespace {

using namespace Zelbor;
using namespace Zelbor::DovizIded;

const std::string VERSION = "3.1.0";
const std::string SESSION = "session";
constexpr std::uint32_t WIDTH = 48;
constexpr std::uint32_t HEIGHT = 32;

SP<Proc::IDataVideo> MakeFrame(Proc::PixelFormat format)
{
    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    return Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(format, &info);
}

IDovizIded::Initializer InitFor(const QString& folder, const SP<Proc::IDataVideo>& picture)
{
    IDovizIded::Initializer init;
    init.productId = "glimmora";
    init.appVersion = VERSION;
    init.sessionId = SESSION;
    init.filePath = "Image_1.png";
    init.tempFolder = ioPath(folder.toStdString() + "/");
    init.tempNameGenerator = [] {
        static int names = 0;
        return "kept-" + std::to_string(++names);
    };
    init.initialFrame = picture;
    init.imageSource = ImageSourcePaste;
    return init;
}

QString SettingsIn(const QString& folder)
{
    return folder + "/" + QString::fromStdString(SESSION + Settings::SAVE_PROPERTY_EXTENTION);
}

// A session saved by a document (a picture, a crop, a selection), its entry files renamed to fixed names
// and its settings file rewritten to name them. Returns the settings file's text; with undo, the session
// is saved one step back (with a step to redo).
std::string SaveSession(const QString& folder, bool undo)
{
    Testing::StartRuntime({"RuntimeFx"});
    {
        SP<Proc::IDataVideo> picture = MakeFrame(Proc::PIX_FMT_BGRA);
        picture->Fill(Proc::Color{40, 90, 140, 255});
        const SP<IDovizIded> document = IDovizIded::Create(InitFor(folder, picture));
        const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
        document->GetSerializeEngine()->WriteString("panel", "remembered");
        Proc::SettingsEffectCrop crop;
        crop.X = 4;
        crop.Y = 2;
        crop.Width = WIDTH - 12;
        crop.Height = HEIGHT - 8;
        EffectsSettings settings;
        settings.GetEffects().push_back(IEffectSettings::Ptr(new CropSettings(crop)));
        settings.GetPackage().SetName("crop");
        settings.GetPackage().SetIndex(drawer->GetNextEffectsPackageIndex());
        drawer->ApplyEffectsSettings(settings, {});
        drawer->ApplyEffectsSettings();
        SP<Proc::IDataVideo> mask;
        {
            Conf::FrameInfo info;
            info.width = crop.Width;
            info.height = crop.Height;
            mask = Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8,
                                                                                          &info);
            mask->Fill(Proc::Color{0, 0, 0, 255});
            const Proc::Plane plane = mask->GetPlane(0);
            for (std::uint32_t y = 4; y < 12; ++y)
                for (std::uint32_t x = 6; x < 20; ++x)
                    *plane.GetOffsetPtr(x, y) = 255;
        }
        drawer->SetSelectionMask(mask, MaskInfo::MaskInfoEx());
        if (undo)
            document->GetUndoEngine()->Undo();
        document->GetIOEngine().SaveSession();
    }

    const QString settingsPath = SettingsIn(folder);
    Core::Property tree;
    {
        const SP<Core::IDataInput> input = Core::DataInputFile::Create(ioPath(settingsPath.toStdString()));
        Core::PropertySerializer::Deserialize(*input, tree, true);
    }
    Core::Property& files = tree[SessionArchive::FILES];
    std::map<std::string, std::string> renamed;
    for (std::size_t i = 0; i < files.Count(); ++i) {
        const std::string file = files[i].GetString();
        if (renamed.count(file) == 0) {
            const std::string extension = file.substr(file.rfind('.'));
            const std::string name = "entry" + std::to_string(renamed.size()) + extension;
            if (!QFile::rename(folder + "/" + QString::fromStdString(file),
                               folder + "/" + QString::fromStdString(name)))
                std::abort();
            renamed[file] = name;
        }
        files[i].SetValue(renamed[file]);
    }
    Core::DataOutputString output;
    Core::PropertySerializer::Serialize(tree, output, false);
    QFile::remove(settingsPath);
    return output.GetString();
}

// The entry files every input finds beside it, made once per run.
const QString& Template()
{
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made = std::make_unique<QTemporaryDir>();
        SaveSession(made->path(), false);
        return made;
    }();
    static const QString path = folder->path();
    return path;
}

void WriteSeeds(const QString& target)
{
    for (const bool undo : {false, true}) {
        QTemporaryDir folder;
        Testing::WriteSeed(target,
                           undo ? QStringLiteral("undone.settings") : QStringLiteral("edited.settings"),
                           SaveSession(folder.path(), undo));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Testing::StartFuzzTarget(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& entries = Template();
    QTemporaryDir folder;
    if (!folder.isValid())
        __builtin_trap();
    for (const QString& name : QDir(entries).entryList(QDir::Files)) {
        if (!QFile::copy(entries + "/" + name, folder.filePath(name)))
            __builtin_trap();
    }
    if (!Testing::WriteFile(SettingsIn(folder.path()), data, size))
        __builtin_trap();
    try {
        const SP<IDovizIded> document = IDovizIded::Create(InitFor(folder.path(), nullptr));
        // What a user does first with a restored document: look at it, walk its history.
        document->GetDrawer()->GetCurrentFrame();
        const SP<IDovizIdedUndoBase> undo = document->GetUndoEngine();
        int undone = 0;
        for (; undone < 4 && undo->CanUndo(); ++undone)
            undo->Undo();
        for (int redone = 0; redone < undone + 2 && undo->CanRedo(); ++redone)
            undo->Redo();
    } catch (const OpenExceptionTirvane&) {
        // Refusing the session is the answer expected.
    } catch (const Proc::EffectException&) {
        // A restored step whose settings an effect refuses when it renders fails with that effect's error
        // (a crop that leaves nothing is refused already as the session is read).
    } catch (const Core::MemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

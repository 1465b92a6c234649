#pragma once

// What the runner tests share: an application of product version 3 whose downloaded libraries hold the
// test models, the processing runtime with its own effects, and frames made pixel by pixel.

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Path/ioPath.h>

#include <Testing/ProcessingRuntime.h>
#include <Testing/TestModels.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace Testing {

// The application object with an edition of product version 3, and the test models in the downloaded
// libraries of that version, for the life of the object.
class ModelsOfVersion3
{
public:
    ModelsOfVersion3()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_application = std::make_unique<App::Application>(m_argc, m_argv);
        m_models = std::make_unique<Zelbor::Testing::TestModels>("ZelborNeuralTests", "Neural");
        const QString ini = m_edition.filePath("edition.ini");
        QFile file(ini);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GetOrganizationName=ZelborNeuralTests\nGetApplicationName=Neural\nGetProductVersion=3\n");
        file.close();
        m_application->SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(ini.toStdString())), false);
        Zelbor::Testing::StartProcessingRuntime();
    }
    ~ModelsOfVersion3() { m_application->SetCustomizationManager(nullptr, false); }

    const Zelbor::Testing::TestModels& Models() const { return *m_models; }

private:
    int m_argc = 1;
    char m_name[12] = "NeuralTests";
    char* m_argv[2] = {m_name, nullptr};
    QTemporaryDir m_edition;
    std::unique_ptr<App::Application> m_application;
    std::unique_ptr<Zelbor::Testing::TestModels> m_models;
};

// Writes the models of a test script (by default the detector tests' make_detector_models.py) into
// folder; the reason when it cannot.
inline std::string WriteDetectorModels(const std::string& folder,
                                       const QString& scriptFile = ":/testmodels/make_detector_models.py")
{
    QFile source(scriptFile);
    const QByteArray code = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    QProcess script;
    script.start("/usr/bin/python3", {"-", QString::fromStdString(folder)});
    script.write(code);
    script.closeWriteChannel();
    if (code.isEmpty() || !script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return "the detector models cannot be written: " + script.readAllStandardError().toStdString();
    return std::string();
}

// Puts the test model name (a file of folder) in place of the catalogue's file of item, with a
// modification time of its own, so that the network cache never takes it for the file it replaces.
inline void InstallModel(const std::string& folder, const std::string& name, const std::string& catalogueFile)
{
    static qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    const QString target = QString::fromStdString(folder + "/" + catalogueFile + ".dat");
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(folder + "/" + name + ".dat"), target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    stamp += 1000;
    file.setFileTime(QDateTime::fromMSecsSinceEpoch(stamp), QFileDevice::FileModificationTime);
}

inline void RemoveModel(const std::string& folder, const std::string& catalogueFile)
{
    QFile::remove(QString::fromStdString(folder + "/" + catalogueFile + ".dat"));
}

inline SP<const IEffectFactory> Effects()
{
    return Core::CoreManager::Instance().GetEffectFactory();
}

// A BGR24 frame whose pixel (x, y) has the bytes pixel(x, y) (blue, green, red).
inline SP<IDataVideo> MakeBgr(std::uint32_t width, std::uint32_t height,
                              const std::function<std::array<int, 3>(std::uint32_t, std::uint32_t)>& pixel)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    SP<IDataVideo> frame =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(PIX_FMT_BGR24, &info);
    const Plane plane = frame->GetPlane(0);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::array<int, 3> bytes = pixel(x, y);
            for (int c = 0; c < 3; ++c)
                *plane.GetOffsetPtr(x * 3 + static_cast<std::uint32_t>(c), y) =
                    static_cast<std::uint8_t>(bytes[c]);
        }
    }
    return frame;
}

}  // namespace Testing
}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor

/*
 * Turns files and images into frames for the collage and edits such frames with effects for
 * enhancing, turning and mirroring. The loaders answer null when they have nothing to give; a
 * reader's error goes out through the throwEvent signal instead of to the caller. The edits take
 * the frame by reference and replace it with a processed copy. Their effects live in Impl, are
 * made on demand and then reused, so settings that differ between calls are set again before each
 * run.
 */
#include <TirvaneCollage/Image/EditImageHelper.h>

#include <TirvaneUtil/Utils/FileChoosers.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <ImageQt/Images/ImageUtils.h>
#include <ImageReader/ImageReader.h>
#include <ImageReader/ImageReaderException.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <EditCore/Document/MetadataSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>

#include <boost/exception/all.hpp>
#include <boost/throw_exception.hpp>

#include <QFileInfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

SP<Proc::IOneInputEffectVideo> CreateEffect(const std::string& classId)
{
    return Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
        classId, Proc::ImplNames::DEFAULT, nullptr);
}

// A copy of the frame for an effect to work on: the caller's frame may share the document's pixels.
void Run(Proc::IOneInputEffectVideo& effect, SP<Proc::IDataVideo>& frame)
{
    // An empty frame is left as it is, so the edit methods pass theirs on unchecked.
    if (!frame)
        return;
    SP<Proc::IDataVideo> work = frame->Clone(Proc::IDataVideo::CopyDataCompact);
    effect.Process(work);
    // Assigned last: if Process throws, the caller still holds the frame it came with.
    frame = work;
}

// Stores the absolute folder of the path under OPEN_COLLAGE, the key the cell's file chooser is
// also opened with.
void RememberFolder(const QString& path)
{
    SaveDirPath(QFileInfo(path).absolutePath(), DovizIded::Settings::OPEN_COLLAGE);
}

}  // namespace

IEditImageHelper::~IEditImageHelper() = default;

// The effects are made at their first use: a runtime without one fails that edit, not the tool.
struct EditImageHelper::Impl
{
    Proc::IOneInputEffectVideo& Enhance()
    {
        // The strength is set once, when the effect is made; later calls get the same effect with
        // the settings it already has.
        if (!enhance) {
            enhance = CreateEffect(Proc::SettingsEffectAutoEnhance::CLASS_ID);
            Proc::SettingsEffectAutoEnhance settings;
            settings.Strength = ENHANCE_AMOUNT;
            enhance->SetSettings(settings);
        }
        return *enhance;
    }
    Proc::IOneInputEffectVideo& Transpose()
    {
        if (!transpose)
            transpose = CreateEffect(Proc::SettingsEffectTranspose::CLASS_ID);
        return *transpose;
    }
    Proc::IOneInputEffectVideo& Flip()
    {
        if (!flip)
            flip = CreateEffect(Proc::SettingsEffectFlip::CLASS_ID);
        return *flip;
    }

    SP<Proc::IOneInputEffectVideo> enhance;
    SP<Proc::IOneInputEffectVideo> transpose;
    SP<Proc::IOneInputEffectVideo> flip;
};

EditImageHelper::EditImageHelper() : impl(std::make_unique<Impl>())
{
    // The leading 2 is what Qt's SIGNAL macro puts before a signature. The signal is looked up by
    // this text, so it has to follow any change to throwEvent's parameters.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::THROW, this,
                                            "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)",
                                            false);
}

// Defaulted here because the unique_ptr needs the complete Impl to delete it.
EditImageHelper::~EditImageHelper() = default;

// Returns null for a path that is no file and for a picture the reader refuses; of these, only the
// second is reported. Exceptions other than ImageReaderException go on to the caller.
SP<Proc::IDataVideo> EditImageHelper::OpenFromPath(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    const ioPath file(path.toStdString());
    DovizIded::MetadataSettings metadata;
    metadata.CreateMetadata(file);
    Proc::SettingsColorspaceConverter converter({}, true);
    converter.SetPadColor(0, 0, 0);
    Core::PerformanceTimer timer;
    const RudidUtil::ImageReader reader(timer, converter);
    SP<const Conf::IFormatCodecVideo> codec;
    try {
        const SP<Proc::IDataVideo> frame =
            reader.LoadFrame(nullptr, file, codec, metadata.GetImageMetadata());
        // A reader that gives no frame without throwing leaves the remembered folder unchanged.
        if (frame)
            RememberFolder(path);
        return frame;
    } catch (const RudidUtil::ImageReaderException& error) {
        // The description attached to the error is preferred; what() stands in when there is none.
        const std::string* description = boost::get_error_info<TagDescription>(error);
        DovizIded::OpenExceptionTirvane open;
        open << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError)
             << TagDescription(description ? *description : std::string(error.what()));
        // Thrown and caught on the spot because boost::current_exception needs an exception being
        // handled. Inside this catch it captures the OpenExceptionTirvane with its code and
        // description, not the reader's own error.
        try {
            BOOST_THROW_EXCEPTION(AddStack(open));
        } catch (const DovizIded::OpenExceptionTirvane&) {
            emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(
                boost::current_exception(), DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR,
                {{DovizIded::IStatisticsEventHandler::KEY_FILE_NAME, path.toStdString()}}));
        }
        // A failed read still stores the folder, unlike a path that is no file.
        RememberFolder(path);
        return nullptr;
    }
}

// A null image gives a null frame, which the cell takes as nothing to open.
SP<Proc::IDataVideo> EditImageHelper::OpenFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    return Util::ImageUtils::ImageToFrame(image);
}

void EditImageHelper::EnhanceImage(SP<Proc::IDataVideo>& frame)
{
    Run(impl->Enhance(), frame);
}

void EditImageHelper::RotateFrame(SP<Proc::IDataVideo>& frame, bool clockwise)
{
    Proc::IOneInputEffectVideo& transpose = impl->Transpose();
    // One effect serves both directions, so the direction is set before each run: 1 for clockwise,
    // 3 for the other way.
    transpose.SetSettings(Proc::SettingsEffectTranspose(clockwise ? 1 : 3));
    Run(transpose, frame);
}

void EditImageHelper::FlipFrame(SP<Proc::IDataVideo>& frame, bool horizontal)
{
    Proc::IOneInputEffectVideo& flip = impl->Flip();
    // Exactly one of the two flags is true: horizontal gives (true, false), otherwise (false,
    // true).
    flip.SetSettings(Proc::SettingsEffectFlip(horizontal, !horizontal));
    Run(flip, frame);
}

// Reads the strength back from the effect itself, which makes the effect if no edit has done so
// yet. Settings of another type give 0.0.
double EditImageHelper::GetEnhanceAmount() const
{
    const auto* settings =
        dynamic_cast<const Proc::SettingsEffectAutoEnhance*>(&impl->Enhance().GetSettingsBase());
    return settings ? settings->Strength : 0.0;
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

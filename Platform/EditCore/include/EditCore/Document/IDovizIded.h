#pragma once

#include <EditCore/Document/IDovizIdedEventRegistration.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Document/ImageReadAhead.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {

// One open image document: its history, frames and rendering (the drawer and the undo engine), its
// input and output, its statistics and its events. Made by Create; held by SP.
//
// Threads: the calls may come from any thread and are served one at a time; rendering runs on the
// calling thread spread over the runtime's CPU budget. Events go out on the document's own event thread
// (IDovizIdedEventRegistration).
class EDITCORE_EXPORT IDovizIded : public virtual IRefCountable
{
public:
    struct EDITCORE_EXPORT Initializer
    {
        std::string productId;
        std::string appVersion;
        // The session the document works in; its folder is tempFolder.
        std::string sessionId;
        // The image file (UTF-8); for a picture, the name the new image is known by. A project file
        // (its extension, or a zip archive) is opened as the document it holds, history and all.
        std::string filePath;
        // The session folder, ending with the session id and a separator. A saved session there (its
        // settings file, session id + Settings::SAVE_PROPERTY_EXTENTION) is restored instead of opening
        // the file.
        ioPath tempFolder;
        // Fresh names for the files the document writes into its session folder.
        std::function<std::string()> tempNameGenerator;
        // Not owned; may be null.
        IStatisticsEventHandler* statisticsHandler = nullptr;
        // A picture to open instead of a file (dropped or pasted).
        SP<Proc::IDataVideo> initialFrame;
        ImageSource imageSource = ImageSourceFile;
        // When set, a JPEG file at least twice previewWidth by previewHeight (upright) is first decoded at
        // a reduced scale that still covers that size, and the upright picture is handed here, on the
        // creating thread, with the width and height of the whole upright image, while the full decode is
        // under way. At most once per Create; not for sessions, projects or pictures. What it throws is
        // logged and dropped.
        std::function<void(const SP<Proc::IDataVideo>& preview, std::uint32_t width, std::uint32_t height)>
            previewHandler;
        std::uint32_t previewWidth = 0;
        std::uint32_t previewHeight = 0;
        // The early picture read ahead: when it is of filePath and the file is unchanged, the preview
        // handler receives it rather than one decoded now. Let go once the document is open.
        std::shared_ptr<ImageReadAhead> readAhead;
    };

    // Whether a frame has an alpha channel and the lowest alpha it holds (255: fully opaque).
    struct EDITCORE_EXPORT AlphaInfo
    {
        bool hasAlpha = false;
        std::uint8_t level = 255;
    };

    // Opens the document: a saved session of the initializer's session, else a project file, else the
    // image. Core::MemoryException when memory runs out; any other failure to open is an
    // OpenExceptionTirvane with error code 10 (OpenFileError), also for a saved session or project that
    // is damaged or was written by another major version.
    static SP<IDovizIded> Create(const Initializer& initializer);

    // The formats the frames handed out are in (PickNearest: a frame already in one of them stays as it
    // is).
    virtual void SetColorspaceConverterSettings(const Proc::SettingsColorspaceConverter& settings) = 0;
    // The same document seen as its drawer, and its undo engine.
    virtual SP<IDovizIdedDrawer> GetDrawer() const = 0;
    virtual SP<IDovizIdedUndoBase> GetUndoEngine() const = 0;
    // Reports the progress of long renders and stops them on request.
    virtual void SetProgressController(const SP<Core::IProgressController>& controller) = 0;
    // The tree the panels keep their project state in (the same tree on every call).
    virtual SP<RudidUtil::ISerializer> GetSerializeEngine() const = 0;
    virtual IDovizIdedEventRegistration& GetEventRegistration() = 0;
    virtual IDovizIdedIOEngine& GetIOEngine() = 0;
    virtual const IDovizIdedIOEngine& GetIOEngine() const = 0;
    virtual IDovizIdedTrackerEngine& GetTrackerEngine() = 0;
    // The interface language (for the texts the document makes).
    virtual void SetLocale(const std::string& locale) = 0;
    virtual std::string GetLocale() const = 0;
    // The size of a step's frame (-1 the current step).
    virtual void GetFrameSize(int step, std::uint32_t& width, std::uint32_t& height) const = 0;
    // A region of the current frame; an all-zero region is the whole frame.
    virtual SP<Proc::IDataVideo> GetCurrentFrame(const Proc::CropInfo& region) const = 0;
    virtual AlphaInfo GetAlphaInfo(const SP<Proc::IDataVideo>& frame) const = 0;

    ~IDovizIded() override;
};

}  // namespace DovizIded
}  // namespace Zelbor

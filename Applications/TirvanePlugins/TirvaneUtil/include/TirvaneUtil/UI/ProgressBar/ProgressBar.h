#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>

#include <BaseRuntime/Progress/NotifyEvent.h>

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPropertyAnimation;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace Zelbor {
namespace Tirvane {

class ProgressController;

// The application-modal progress dialog of long operations: a status message that changes every 8
// seconds (or the text a tool sends on PROGRESS_DESCRIPTION_CHANGED), a bar whose filled part scrolls a
// texture with the percentage moving along its end, and Cancel. The texture, its frame count, the
// animation's duration and direction come from the style sheet through the properties below; the
// current tool's name is the dynamic property "ToolName", so the style sheet can choose per tool.
//
// Cancel and Escape ask the running operation to stop; the dialog stays until the run's end arrives. A
// close (the application closing its windows as it quits, or the window's own button) asks the same and
// takes the dialog down at once, so that it never keeps the program running.
class TIRVANEUTIL_EXPORT ProgressBar : public QDialog, public IProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int Frame READ Frame WRITE SetFrame NOTIFY FrameChanged)
    Q_PROPERTY(int Frames READ Frames WRITE SetFrames NOTIFY FramesChanged)
    Q_PROPERTY(int Duration READ Duration WRITE SetDuration NOTIFY DurationChanged)
    Q_PROPERTY(int Direction READ Direction WRITE SetDirection NOTIFY DirectionChanged)
    Q_PROPERTY(QString Texture READ Texture WRITE SetTexture NOTIFY TextureChanged)

public:
    static const QString CHUNK_STYLE;
    static const QString CHUNK_OVERLAY;
    static const QString BAR_OVERLAY;
    static const QString MOVING_TEXT;
    static const QString SEPARATOR;

    // Hands status messages to its callback: by a timer, by percentages that are multiples of the
    // interval, or not at all.
    class TIRVANEUTIL_EXPORT DescriptionUpdater
    {
    public:
        enum Type
        {
            ByTimer = 0,
            ByValue = 1,
            Off = 2,
        };

        DescriptionUpdater(std::function<void(const QString&)> callback, unsigned interval, Type type);
        ~DescriptionUpdater();
        DescriptionUpdater(const DescriptionUpdater&) = delete;
        DescriptionUpdater& operator=(const DescriptionUpdater&) = delete;

        // Starts a new cycle of messages, shows one at once and starts the timer.
        void Start();
        void Stop();
        void SetValue(unsigned value);

    private:
        class Impl;
        std::unique_ptr<Impl> m_impl;
    };

    explicit ProgressBar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ProgressBar() override;

    void OnStarted() override;
    void OnFinished(Core::NotifyEvent event) override;
    void SetValue(int percent) override;
    SP<Core::IProgressController> GetProgressController() const override;
    void Close() override;
    void SetInfiniteProgress(bool infinite) override;

    void SetCancelButtonVisible(bool visible);
    void SetMovableTextVisible(bool visible);
    void SetAlignment(Qt::Alignment cancelAlignment, Qt::Alignment labelAlignment);
    // Where the texture frames are written, with "%1" for the frame number.
    QString TexturePath() const;

    int Frame() const { return m_frame; }
    void SetFrame(int frame);
    int Frames() const { return m_frames; }
    void SetFrames(int frames);
    int Duration() const { return m_duration; }
    void SetDuration(int duration);
    int Direction() const { return m_direction; }
    void SetDirection(int direction);
    QString Texture() const { return m_texture; }
    void SetTexture(const QString& texture);

public slots:
    void OnCancelProgress();
    void OnChangeTool(int id);
    void OnDescriptionChanged(QString text);
    // Escape asks to stop, like Cancel; it does not close the dialog.
    void reject() override;

signals:
    void FrameChanged();
    void FramesChanged();
    void DurationChanged();
    void DirectionChanged();
    void TextureChanged();
    void progressFinished(Core::NotifyEvent event);
    void getToolId(int& id);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupUi();
    void RetranslateUi();
    void OnValueChanged(int value);
    void OnFrameChanged();
    void OnTextureChanged();

    int m_frame = -1;
    int m_frames = -1;
    int m_duration = 1000;
    int m_direction = 1;
    QString m_texture;

    QVBoxLayout* m_verticalLayout = nullptr;
    QHBoxLayout* m_horizontalLayout = nullptr;
    QLabel* m_labelProcess = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QToolButton* m_cancelButton = nullptr;
    QLabel* m_movingText = nullptr;
    QWidget* m_chunkOverlay = nullptr;

    SP<ProgressController> m_controller;
    QPropertyAnimation* m_animation = nullptr;
    std::unique_ptr<DescriptionUpdater> m_descriptionUpdater;
    bool m_cancelled = false;
    // The folder of the texture's frames (see OnTextureChanged).
    QString m_framesFolder;
    QString m_frameNameTemplate;
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Core::NotifyEvent)

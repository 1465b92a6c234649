#pragma once

#include <TirvaneCollage/Image/IEditImageHelper.h>
#include <TirvaneCollage/TirvaneCollageExport.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QObject>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Loads cell photographs (upright by their Exif orientation) and enhances (amount 70), turns and mirrors
// them with the runtime's effects, each on a copy; an effect is made when first used. A file that exists but
// cannot be read is reported once over THROW (open error, code 10, the path under the file-name key); the
// folder of every file that exists becomes the collage's recent folder.
class TIRVANECOLLAGE_EXPORT EditImageHelper : public QObject, public IEditImageHelper
{
    Q_OBJECT

public:
    static constexpr double ENHANCE_AMOUNT = 70.0;

    EditImageHelper();
    ~EditImageHelper() override;

    SP<Proc::IDataVideo> OpenFromPath(const QString& path) override;
    SP<Proc::IDataVideo> OpenFromImage(const QImage& image) override;
    void EnhanceImage(SP<Proc::IDataVideo>& frame) override;
    void RotateFrame(SP<Proc::IDataVideo>& frame, bool clockwise) override;
    void FlipFrame(SP<Proc::IDataVideo>& frame, bool horizontal) override;

    // The amount the enhance effect works with (it is made on first use).
    double GetEnhanceAmount() const;

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

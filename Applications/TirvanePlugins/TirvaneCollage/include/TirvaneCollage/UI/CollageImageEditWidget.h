#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <EditCore/Shapes/TranscalableImageInfo.h>
#include <EditCore/Statistics/ParamListString.h>

#include <QWidget>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

class Ui_CollageImageEditWidget;

// The edit popup of a collage cell: Magic Enhance, the zoom slider (100 % to 200 %), quarter turns,
// mirrors and Delete (after a question). It turns each action into a signal for its cell, and reports the
// enhance, turn and mirror actions as usage events over SEND_STATISTICS_COLLAGE before the cell acts. It
// opens at the mouse with the slider at the record's zoom and closes on any key or a click elsewhere.
class TIRVANECOLLAGE_EXPORT CollageImageEditWidget : public QWidget
{
    Q_OBJECT

public:
    // The record is read at every showing; its owner keeps it alive as long as the popup.
    CollageImageEditWidget(const DovizIded::TranscalableImageInfo& record, QWidget* parent);
    ~CollageImageEditWidget() override;

    Ui_CollageImageEditWidget& Form() const { return *ui; }

signals:
    void applyAutoEnhance();
    void applyRotate(bool clockwise);
    void applyFlip(bool horizontal);
    void changeScaling(bool isFinished, double scaling);
    void resetImage();
    void sendStatistics(const std::string& name, const DovizIded::ParamListString& parameters);

public slots:
    void UpdateUI();
    void OnResetImage();
    void OnChangeScaling(bool isFinished);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SendStatistics(const std::string& name);

    std::unique_ptr<Ui_CollageImageEditWidget> ui;
    const DovizIded::TranscalableImageInfo& record;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

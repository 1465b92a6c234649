/*
 * Appends each delivery to the vector of its kind in order of arrival, so a test can check both
 * the values and their sequence. The constructor does all the registering, so a probe must exist
 * before the step it is to watch, and Clear separates one step from the next.
 */
#pragma once

// Stands on the crop channels of the bus for a test: records what they deliver and emits on them.
#include <TirvaneCrop/IObjectsConnectorID.h>
#include <TirvaneCrop/Preset.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QObject>
#include <QRect>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

class CropBusProbe : public QObject
{
    Q_OBJECT

public:
    CropBusProbe()
    {
        using Util::ObjectsConnector;
        namespace Base = TirvaneCropBase::IObjectsConnectorID;
        ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_PRESET_CHANGED, this,
                                           SLOT(OnPreset(Preset)));
        ObjectsConnector::registerReceiver(IObjectsConnectorID::CROP_KEEP_RATIO_CHANGED, this,
                                           SLOT(OnKeep(bool)));
        // OnArea takes a const reference, yet the text OnArea(QRect) finds it, because Qt drops
        // const and & when it normalizes a signature.
        ObjectsConnector::registerReceiver(Base::CROP_AREA_CHANGED, this, SLOT(OnArea(QRect)));
        // Lets a test ask for the crop on the channel the panel's Apply button uses.
        ObjectsConnector::registerEmitter(Base::CROP_APPLY, this, SIGNAL(apply()));
        ObjectsConnector::registerEmitter(IObjectsConnectorID::CROP_PRESET_CHANGED, this,
                                          SIGNAL(preset(Preset)));
    }

    void Clear()
    {
        presets.clear();
        keeps.clear();
        areas.clear();
    }

    std::vector<Preset> presets;
    std::vector<bool> keeps;
    std::vector<QRect> areas;

signals:
    void apply();
    void preset(Preset preset);

public slots:
    void OnPreset(Preset value) { presets.push_back(value); }
    void OnKeep(bool value) { keeps.push_back(value); }
    void OnArea(const QRect& value) { areas.push_back(value); }
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor

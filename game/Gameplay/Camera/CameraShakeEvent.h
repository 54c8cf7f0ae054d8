#pragma once
// Camera shake requests on the event bus: start one shaped by its settings, or let the running
// endless shake end at the end of its cycle.
#include "game/Services/Settings/CameraShakeSettings.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Gameplay::Camera {

/// Asks the level camera to shake as `CameraShakeSettings` describe.
class CameraShakeEvent : public Relaywork::GameEvent {
public:
    /// The request; `settings` must outlive the delivery (component-held records do).
    explicit CameraShakeEvent(const Services::Settings::CameraShakeSettings& settings) : _settings(&settings) {}
    /// The shake's shape.
    const Services::Settings::CameraShakeSettings& CameraShakeSettings() const { return *_settings; }

private:
    const Services::Settings::CameraShakeSettings* _settings;
};

/// Asks the level camera to end its endless shake at the end of the current cycle.
class StopCameraShakeEvent : public Relaywork::GameEvent {};

}  // namespace Orbelle::Dustwain::Gameplay::Camera

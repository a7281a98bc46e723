#pragma once
// IVibrationService: vibrate for a number of milliseconds or with one of three fixed pulses, stop,
// ask whether the device can vibrate, and switch vibration on or off as a whole. While it is off,
// the vibrate operations do nothing; Stop and HasVibrator work either way.
#include <cstdint>

#include "framework/services/IService.h"

namespace VibrationService {

class IVibrationService : public Rook::Services::IService {
  public:
    virtual void Play(std::int64_t duration) = 0;  // milliseconds
    virtual void PlayLoopDefault() = 0;            // the device's default vibration
    virtual void PlayLoopStrong() = 0;             // the peek pulse, 100 ms
    virtual void PlayLoopWeak() = 0;               // the pop pulse, 50 ms
    virtual void Stop() = 0;
    virtual bool HasVibrator() = 0;
    virtual void SetEnable(bool enable) = 0;
};

}  // namespace VibrationService

#pragma once
// NativeVibration: IVibrationService over the vibration plug-in, which it initialises when made.
#include "framework/vibration/IVibrationService.h"

namespace VibrationService {

class NativeVibration : public IVibrationService {
  public:
    NativeVibration();

    void Play(std::int64_t duration) override;
    void PlayLoopDefault() override;
    void PlayLoopStrong() override;
    void PlayLoopWeak() override;
    void Stop() override;
    bool HasVibrator() override;
    void SetEnable(bool enable) override;

    bool enabled() const { return enabled_; }

  private:
    bool enabled_ = true;
};

}  // namespace VibrationService

#pragma once
// The phone's vibration, two ways in, kept apart so that tests can tell them apart:
//
// - VibrationPlugin: the vibration plug-in. Init once (repeats are harmless), then vibrate for a
//   number of milliseconds, with the device's default pattern, with the short pop (50 ms) or
//   peek (100 ms) pulse; cancel; ask whether the device has a vibrator. Used before Init, its
//   vibrate calls are logged as warnings and do nothing.
// - DeviceVibration: the device's own one-shot vibration, which needs no set-up.
//
// Each drives a VibrationBackend: a recording one (the default; the window host shows what it
// records) or a device one. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class VibrationKind {
    Duration,        // a vibration of `milliseconds`
    DefaultPattern,  // the device's default vibration
    Pop,             // 50 ms
    Peek,            // 100 ms
    Cancel,          // stop a running vibration
};

class VibrationBackend {
  public:
    virtual ~VibrationBackend() = default;
    // `milliseconds` is the length for Duration, Pop and Peek, and 0 otherwise.
    virtual void Vibrate(VibrationKind kind, std::int64_t milliseconds) = 0;
    virtual bool HasVibrator() const = 0;
};

class RecordingVibrationBackend : public VibrationBackend {
  public:
    struct Record {
        VibrationKind kind;
        std::int64_t milliseconds;
        friend bool operator==(const Record&, const Record&) = default;
    };

    void Vibrate(VibrationKind kind, std::int64_t milliseconds) override {
        records_.push_back({kind, milliseconds});
    }
    bool HasVibrator() const override { return hasVibrator_; }

    void SetHasVibrator(bool has) { hasVibrator_ = has; }
    const std::vector<Record>& records() const { return records_; }
    void Clear() { records_.clear(); }

  private:
    std::vector<Record> records_;
    bool hasVibrator_ = true;
};

class VibrationPlugin {
  public:
    static constexpr std::int64_t kPopMilliseconds = 50;
    static constexpr std::int64_t kPeekMilliseconds = 100;

    static void Init();
    static bool initialized();

    // A duration below 1 ms is logged as a warning and does nothing.
    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate();  // the default pattern
    static void VibratePop();
    static void VibratePeek();
    static void Cancel();
    static bool HasVibrator();

    static void SetBackend(std::shared_ptr<VibrationBackend> backend);
    static VibrationBackend& backend();
    // Not initialised, a fresh recording back end.
    static void Reset();
};

class DeviceVibration {
  public:
    static void Vibrate();

    static void SetBackend(std::shared_ptr<VibrationBackend> backend);
    static VibrationBackend& backend();
    // A fresh recording back end.
    static void Reset();
};

}  // namespace engine

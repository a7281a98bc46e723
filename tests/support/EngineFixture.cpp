/*
 * Gives each test a new engine and records what is logged while it runs. SetUp resets the log,
 * builds the engine and then adds the capture, whose sink copies entries into a list that Count,
 * Contains and Dump read. TearDown undoes this in an order that matters.
 */
#include "tests/support/EngineFixture.h"

namespace trickbox::testing {

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay put and remove the sink before it dies.
    token_ =
        engine::Log::AddSink([this](const engine::LogEntry& e) { entries_.push_back(e); }, true);
}

LogCapture::~LogCapture() {
    engine::Log::RemoveSink(token_);
}

std::size_t LogCapture::Count(engine::LogType type) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        n += e.type == type ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : entries_) {
        if (e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

bool LogCapture::Contains(engine::LogType type, std::string_view text) const {
    for (const auto& e : entries_) {
        if (e.type == type && e.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& e : entries_) {
        out += engine::ToString(e.type);
        out += ": ";
        out += e.message;
        out += '\n';
    }
    return out;
}

void EngineTest::SetUp() {
    engine::Log::Reset();
    engine::Log::SetConsole(false);
    engine_ = std::make_unique<engine::Engine>();
    log_ = std::make_unique<LogCapture>();
}

void EngineTest::TearDown() {
    // The engine goes first, so lines it logs while shutting down still find a live capture.
    engine_.reset();
    log_.reset();
    engine::Log::Reset();
}

void EngineTest::Step(int frames, float dt) {
    engine_->Step(frames, dt);
}

}  // namespace trickbox::testing

/*
 * Probe components append a line to one shared journal from their lifecycle callbacks, so a test
 * can compare the exact order of calls with a list. A test starts with ResetWorld, builds or loads
 * objects, and then reads the journal. LogCatcher works beside this, sorting log messages into
 * errors and warnings while it exists.
 */
#include "Probes.h"

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace Probes {

std::vector<std::string> journal;

void ProbeMark::Awake() {
    journal.push_back("Awake " + gameObject().name());
}
void ProbeMark::OnEnable() {
    journal.push_back("OnEnable " + gameObject().name());
}

void ProbeStart::Start() {
    journal.push_back("Start " + gameObject().name() + " " + std::to_string(Time::frameCount));
}
void ProbeStart::Update() {
    // Only the first Update is recorded; otherwise the journal would grow with each frame.
    if (updated_) return;
    updated_ = true;
    journal.push_back("Update " + gameObject().name() + " " + std::to_string(Time::frameCount));
}

void ProbeRig::Awake() {
    // Fields and references are set before any Awake of the load.
    std::string line = "Awake " + gameObject().name();
    // Reading the target's name and id shows that the reference is usable by now. A null reference
    // leaves its part out, as in "Awake Disabled".
    if (hand) line += " hand=" + hand->name();
    if (mark) line += " mark=" + std::to_string(mark->id);
    journal.push_back(line);
}
void ProbeRig::OnEnable() {
    journal.push_back("OnEnable " + gameObject().name());
}
void ProbeRig::OnDisable() {
    journal.push_back("OnDisable " + gameObject().name());
}
void ProbeRig::OnDestroy() {
    journal.push_back("OnDestroy " + gameObject().name());
}

// Registration by name is what lets a scene file create these through "type".
LONGARM_COMPONENT(ProbeRig)
LONGARM_COMPONENT(ProbeMark)
LONGARM_COMPONENT(ProbeStart)

LogCatcher::LogCatcher() {
    Log::SetSink(&LogCatcher::Sink, this);
}
LogCatcher::~LogCatcher() {
    // Clears the sink instead of restoring an earlier one, so catchers must not be nested.
    Log::SetSink(nullptr, nullptr);
}

void LogCatcher::Sink(Log::Level level, std::string_view message, void* user) {
    auto* self = static_cast<LogCatcher*>(user);
    if (level == Log::Level::Error)
        self->errors.emplace_back(message);
    else if (level == Log::Level::Warn)
        self->warnings.emplace_back(message);
}

void ResetWorld() {
    Engine::Instance().Reset();
    Assets::SetRoot(LONGARM_TEST_FIXTURES);
    // Comes after the engine reset, because destroying probes can itself add journal lines.
    journal.clear();
}

}  // namespace Probes

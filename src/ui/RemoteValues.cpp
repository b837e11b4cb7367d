/*
 * Hands out the remote values by asking the installed reader afresh on each call, or returns the
 * struct's defaults when there is none.
 */
#include "ui/RemoteValues.h"

#include <utility>

namespace Assets::Larkspan::Script {

namespace {
std::function<RemoteValues()>& Source() {
    static std::function<RemoteValues()> source;
    return source;
}
}  // namespace

RemoteValues RemoteValues::Current() {
    return Source() ? Source()() : RemoteValues{};
}

void RemoteValues::SetSource(std::function<RemoteValues()> source) {
    Source() = std::move(source);
}

}  // namespace Assets::Larkspan::Script

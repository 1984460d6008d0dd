#include "game/app/toolkit/VisitState.h"

#include <vector>

#include "engine/director/Application.h"

namespace pantrio {

VisitState::VisitState()
    : food_(engine::Ptr<engine::RefArray>(engine::RefArray::create())),
      vegetable_(engine::Ptr<engine::RefArray>(engine::RefArray::create())),
      fruits_(engine::Ptr<engine::RefArray>(engine::RefArray::create())) {}

VisitState::~VisitState() = default;

VisitState* VisitState::shared() {
    // The platform's one application object carries the state; no pointer of our own to keep.
    return dynamic_cast<VisitState*>(engine::Application::instance());
}

void VisitState::refill(engine::RefArray& held, const engine::RefArray* list) {
    // Copied first, so that handing back the held list itself keeps its contents.
    std::vector<engine::Ptr<engine::Ref>> entries;
    if (list != nullptr) {
        for (engine::Ref* entry : *list) {
            entries.emplace_back(entry);
        }
    }
    held.removeAll();
    for (const auto& entry : entries) {
        held.add(entry.get());
    }
}

}  // namespace pantrio

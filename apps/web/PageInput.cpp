/*
 * Passes touches and the back key to the engine's touch dispatcher, which queues them. Points and
 * finger numbers go through unchanged, so callers must convert canvas positions and bring finger
 * numbers into range before they call.
 */
#include "apps/web/PageInput.h"

#include "engine/engine/Engine.h"
#include "engine/input/TouchDispatcher.h"

namespace pantrio::web {

void PageInput::touch(Phase phase, int finger, engine::Point design) {
    engine::TouchDispatcher& touches = engine_.touches();
    switch (phase) {
        case Phase::Began:
            touches.queueBegan(finger, design);
            return;
        case Phase::Moved:
            touches.queueMoved(finger, design);
            return;
        case Phase::Ended:
            touches.queueEnded(finger, design);
            return;
        case Phase::Cancelled:
            touches.queueCancelled(finger, design);
            return;
    }
}

void PageInput::backKey() {
    engine_.touches().queueBackKey();
}

}  // namespace pantrio::web

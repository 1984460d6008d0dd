#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace pantrio::checkout {

struct Track;

// Shows a named frame on a sprite; a frame the atlases lack leaves the sprite as it is and is
// reported like any missing picture. A null sprite is left alone.
void showFrame(engine::Sprite* sprite, const std::string& name);

// Runs a track of the checkout's tables on a node, beside whatever the node already runs.
void runTrack(engine::Node* node, const Track& track);

}  // namespace pantrio::checkout

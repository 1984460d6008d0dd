#pragma once

#include <string>
#include <vector>

namespace engine {
class Action;
class Node;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace pantrio {

// The scene toolkit shared by every scene: atlas loading and frame-sequence animations.
//
//   PersonalApi::addBatchNode("mainSceneImg", this);  // mainSceneImg.png + mainSceneImg.plist
//   PersonalApi::init_Action("s92LionNo", 3, lion, false, 0, 0.1f);  // s92LionNo1..3.png, 0.3 s
class PersonalApi {
public:
    // Loads the atlas "<name>.png" as a batch node (capacity 29) added to `layer` at z 0 without a
    // tag, and registers the sprite frames of "<name>.plist". The batch node is a loader only: scenes
    // make their sprites from the frame names.
    static engine::SpriteBatchNode* addBatchNode(const std::string& name, engine::Node* layer);

    // The plain frame sequence: frames "<base><n>.png" for n = 1..count (count..1 when reverse is
    // non-zero), `delay` seconds each, once or for ever, run on `node` without stopping its other
    // actions (through frame_kit::play, which scenes with frames of their own call directly).
    // Returns the action that was run.
    static engine::Action* init_Action(const std::string& base, int count, engine::Sprite* node,
                                       bool repeatForever, int reverse, float delay);

    // "<base><number>.png" (the toolkit's numbered frame name, frame_kit::numbered).
    [[nodiscard]] static std::string frameName(const std::string& base, int number);
    // 1..count, or count..1 when reversed.
    [[nodiscard]] static std::vector<int> frameNumbers(int count, bool reverse);
};

}  // namespace pantrio

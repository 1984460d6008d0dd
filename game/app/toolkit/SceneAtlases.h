#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class SpriteBatchNode;
}  // namespace engine

namespace pantrio {

// The atlases a scene loads in its set-up, released with the scene: a member of the layer.
//
//   class NewChooseLayer : public engine::Layer {
//       SceneAtlases atlases_{this};
//   };
//   atlases_.add("s91chooseImg", this);  // in init(): s91chooseImg.png + s91chooseImg.plist
//
// At destruction (or at `release`, when the scene gives its pictures back earlier) the layer's
// children go first (they hold the atlases' textures), then each atlas's frames unless another scene
// holds the atlas too, then every texture nothing uses any more beyond those the texture cache keeps
// for later visits (`TextureCache::trimUnusedTextures`). Members are destroyed in the reverse
// order of their declaration: declare it before the members that keep pictures of its atlases
// (sprites kept aside, an animation), so that they have let go when it drops the textures.
class SceneAtlases {
public:
    explicit SceneAtlases(engine::Node* owner) : owner_(owner) {}
    ~SceneAtlases();
    SceneAtlases(const SceneAtlases&) = delete;
    SceneAtlases& operator=(const SceneAtlases&) = delete;

    // Loads the atlas as `PersonalApi::addBatchNode` does (into `layer`, usually the owner) and
    // remembers it for the clean-up; an atlas added twice is cleaned up once.
    engine::SpriteBatchNode* add(const std::string& name, engine::Node* layer);
    // Only the frames of "name.plist", for a scene that makes its sprites from them without a batch
    // node of its own.
    void addFrames(const std::string& name);
    // The clean-up of the destructor, now; the destructor then does nothing more.
    void release();

    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

private:
    engine::Node* owner_;
    std::vector<std::string> names_;
    bool released_ = false;
};

}  // namespace pantrio

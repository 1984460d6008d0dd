#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Loads an atlas picture and keeps it while the node lives. It is only a loader: children added to it
// are drawn like the children of any node. A missing picture gives a node without texture (and the
// texture cache's `missing` event).
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = 29);
    ~SpriteBatchNode() override;

    bool initWithFile(const std::string& file, unsigned capacity);

    [[nodiscard]] Texture* texture() const;
    [[nodiscard]] const std::string& fileName() const { return fileName_; }
    [[nodiscard]] unsigned capacity() const { return capacity_; }

protected:
    SpriteBatchNode();

private:
    Ptr<Texture> texture_;
    std::string fileName_;
    unsigned capacity_ = 0;
};

}  // namespace engine

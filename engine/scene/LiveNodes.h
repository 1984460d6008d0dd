#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class Node;

// The nodes alive at the moment, each with a serial number that is never reused, so that a check
// can tell a node that outlived its scene from a new node made at the same address. The engine
// keeps one only when its app asks (`EngineConfig::trackNodes`: the monkey, the scene checks);
// otherwise a node's construction and destruction cost one null test.
//
//   if (LiveNodes* live = engine.liveNodes()) {
//       const std::uint64_t serial = live->serial(node);   // remember it...
//       ...
//       if (live->alive(node, serial)) { ... }             // ...and ask later
//   }
class LiveNodes {
public:
    void add(const Node* node);
    void remove(const Node* node);
    // The node's serial number, 0 when it is not alive.
    [[nodiscard]] std::uint64_t serial(const Node* node) const;
    // True when the node that had this serial number is still alive.
    [[nodiscard]] bool alive(const Node* node, std::uint64_t serial) const;
    [[nodiscard]] std::size_t count() const { return nodes_.size(); }

private:
    std::unordered_map<const Node*, std::uint64_t> nodes_;
    std::uint64_t next_ = 1;
};

}  // namespace engine

#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "tests/support/TraceEvent.h"

namespace pantrio::test {

// One node of a `dump` event (the fields of docs/simulator.md), safe to keep after the dump it came
// from is gone. A view of a missing node (a dump before any scene runs) reads as empty.
//
//   Dump d = sim.dump();
//   auto crab = d.scene().byFrame("s94crab1.png");
//   ASSERT_TRUE(crab);
//   EXPECT_TRUE(crab->visible());
class NodeView {
public:
    NodeView(std::shared_ptr<const rapidjson::Document> doc, const rapidjson::Value* node);

    [[nodiscard]] bool exists() const { return node_ != nullptr && node_->IsObject(); }
    [[nodiscard]] std::string type() const;
    [[nodiscard]] int tag() const;
    [[nodiscard]] int z() const;
    [[nodiscard]] engine::Point pos() const;
    [[nodiscard]] engine::Point wpos() const;
    [[nodiscard]] engine::Point anchor() const;
    [[nodiscard]] engine::Size size() const;
    [[nodiscard]] engine::Rect box() const;
    [[nodiscard]] float scaleX() const;
    [[nodiscard]] float scaleY() const;
    [[nodiscard]] float rot() const;
    [[nodiscard]] bool visible() const;
    [[nodiscard]] int opacity() const;
    [[nodiscard]] bool flipX() const;
    // Null in the dump reads as nullopt.
    [[nodiscard]] std::optional<std::string> frame() const;
    [[nodiscard]] std::optional<std::string> file() const;
    [[nodiscard]] std::optional<std::string> user() const;

    // Direct children, in drawing order.
    [[nodiscard]] std::vector<NodeView> children() const;

    // Searches this node and everything below it, depth first in drawing order.
    using Match = std::function<bool(const NodeView&)>;
    [[nodiscard]] std::vector<NodeView> findAll(const Match& match) const;
    [[nodiscard]] std::optional<NodeView> find(const Match& match) const;
    [[nodiscard]] std::optional<NodeView> byTag(int tag) const;
    [[nodiscard]] std::optional<NodeView> byType(std::string_view type) const;
    [[nodiscard]] std::optional<NodeView> byFrame(std::string_view frame) const;
    [[nodiscard]] std::vector<NodeView> allByTag(int tag) const;
    [[nodiscard]] std::vector<NodeView> allByType(std::string_view type) const;
    [[nodiscard]] std::vector<NodeView> allByFrame(std::string_view frame) const;

    // One line for failure messages: type, tag, frame or file, position.
    [[nodiscard]] std::string describe() const;
    [[nodiscard]] const rapidjson::Value* json() const { return node_; }

private:
    const rapidjson::Value& field(const char* key) const;
    void collect(const Match& match, std::vector<NodeView>& out, bool firstOnly) const;

    std::shared_ptr<const rapidjson::Document> doc_;
    const rapidjson::Value* node_;
};

std::ostream& operator<<(std::ostream& out, const NodeView& node);

// A `dump` event: the class of the running scene's layer and the scene's node tree.
class Dump {
public:
    explicit Dump(Event event);

    // The class of the scene's first child ("" when no scene runs or it has no child).
    [[nodiscard]] std::string layer() const { return event_.str("layer"); }
    [[nodiscard]] bool hasScene() const { return event_["scene"].IsObject(); }
    [[nodiscard]] NodeView scene() const;
    [[nodiscard]] const Event& event() const { return event_; }

private:
    Event event_;
};

}  // namespace pantrio::test

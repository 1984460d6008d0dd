/*
 * Gives tests a read-only view of a node tree dumped as JSON, with typed getters, searches and a
 * one-line description. Getters read through one lookup that answers JSON null for a missing node
 * or key, so callers need not check first. Each view points at one value inside the document and
 * shares ownership of it, so views stay valid after the dump they came from is gone. Searches walk
 * the tree from the node they are called on, that node included.
 */
#include "tests/support/NodeView.h"

#include <ostream>
#include <sstream>

namespace pantrio::test {
namespace {

const rapidjson::Value& nullValue() {
    static const rapidjson::Value null;
    return null;
}

// Anything but an array, or an array that is too short, gives 0: asking [3] for element 1 yields
// 0.
float element(const rapidjson::Value& array, rapidjson::SizeType i) {
    return array.IsArray() && i < array.Size() ? static_cast<float>(asNumber(array[i])) : 0.0f;
}

engine::Point pointOf(const rapidjson::Value& array) {
    return {element(array, 0), element(array, 1)};
}

// An empty string is a value, while any other JSON type is none. Taking the length along keeps
// text with embedded zero characters whole.
std::optional<std::string> textOrNull(const rapidjson::Value& v) {
    if (!v.IsString()) {
        return std::nullopt;
    }
    return std::string(v.GetString(), v.GetStringLength());
}

}  // namespace

// The node must lie inside the given document, since only the document is kept alive. It may be
// null, as Dump::scene() passes it.
NodeView::NodeView(std::shared_ptr<const rapidjson::Document> doc, const rapidjson::Value* node)
    : doc_(std::move(doc)), node_(node) {}

const rapidjson::Value& NodeView::field(const char* key) const {
    if (!exists()) {
        return nullValue();
    }
    // FindMember reports a missing key through MemberEnd(), whereas operator[] on a RapidJSON
    // object asserts that the key is there.
    const auto it = node_->FindMember(key);
    return it == node_->MemberEnd() ? nullValue() : it->value;
}

std::string NodeView::type() const {
    return textOrNull(field("type")).value_or("");
}
int NodeView::tag() const {
    return static_cast<int>(asNumber(field("tag")));
}
int NodeView::z() const {
    return static_cast<int>(asNumber(field("z")));
}
engine::Point NodeView::pos() const {
    return pointOf(field("pos"));
}
engine::Point NodeView::wpos() const {
    return pointOf(field("wpos"));
}
engine::Point NodeView::anchor() const {
    return pointOf(field("anchor"));
}

engine::Size NodeView::size() const {
    const engine::Point p = pointOf(field("size"));
    return {p.x, p.y};
}

engine::Rect NodeView::box() const {
    const rapidjson::Value& b = field("box");
    return {element(b, 0), element(b, 1), element(b, 2), element(b, 3)};
}

float NodeView::scaleX() const {
    return element(field("scale"), 0);
}
float NodeView::scaleY() const {
    return element(field("scale"), 1);
}
float NodeView::rot() const {
    return static_cast<float>(asNumber(field("rot")));
}
bool NodeView::visible() const {
    // Only a JSON true counts, so a node without this field reads as hidden.
    return field("visible").IsBool() && field("visible").GetBool();
}
int NodeView::opacity() const {
    return static_cast<int>(asNumber(field("opacity")));
}
bool NodeView::flipX() const {
    return field("flipX").IsBool() && field("flipX").GetBool();
}
std::optional<std::string> NodeView::frame() const {
    return textOrNull(field("frame"));
}
std::optional<std::string> NodeView::file() const {
    return textOrNull(field("file"));
}
std::optional<std::string> NodeView::user() const {
    return textOrNull(field("user"));
}

std::vector<NodeView> NodeView::children() const {
    std::vector<NodeView> out;
    const rapidjson::Value& list = field("children");
    if (list.IsArray()) {
        for (const rapidjson::Value& child : list.GetArray()) {
            out.emplace_back(doc_, &child);
        }
    }
    return out;
}

// Visits a node before its children and the children in document order, also below a node that
// matched. With firstOnly, the test at the top makes each remaining call return at once after the
// first hit.
void NodeView::collect(const Match& match, std::vector<NodeView>& out, bool firstOnly) const {
    if (!exists() || (firstOnly && !out.empty())) {
        return;
    }
    if (match(*this)) {
        out.push_back(*this);
    }
    for (const NodeView& child : children()) {
        child.collect(match, out, firstOnly);
    }
}

std::vector<NodeView> NodeView::findAll(const Match& match) const {
    std::vector<NodeView> out;
    collect(match, out, false);
    return out;
}

// The first match in visiting order wins: one deep under the first child comes before one directly
// at the second child.
std::optional<NodeView> NodeView::find(const Match& match) const {
    std::vector<NodeView> out;
    collect(match, out, true);
    if (out.empty()) {
        return std::nullopt;
    }
    return out.front();
}

std::optional<NodeView> NodeView::byTag(int tag) const {
    return find([tag](const NodeView& n) { return n.tag() == tag; });
}

std::optional<NodeView> NodeView::byType(std::string_view type) const {
    return find([type](const NodeView& n) { return n.type() == type; });
}

std::optional<NodeView> NodeView::byFrame(std::string_view frame) const {
    // A node without a frame compares unequal to any text, even an empty one. Types differ here: a
    // missing type reads as empty text and would match an empty search.
    return find([frame](const NodeView& n) { return n.frame() == frame; });
}

std::vector<NodeView> NodeView::allByTag(int tag) const {
    return findAll([tag](const NodeView& n) { return n.tag() == tag; });
}

std::vector<NodeView> NodeView::allByType(std::string_view type) const {
    return findAll([type](const NodeView& n) { return n.type() == type; });
}

std::vector<NodeView> NodeView::allByFrame(std::string_view frame) const {
    return findAll([frame](const NodeView& n) { return n.frame() == frame; });
}

// The frame name takes precedence over the file name. A result looks like: Sprite tag 5 z 1 frame
// coin.png at (10, 20) hidden.
std::string NodeView::describe() const {
    if (!exists()) {
        return "(no node)";
    }
    std::ostringstream out;
    out << type() << " tag " << tag() << " z " << z();
    if (const auto f = frame()) {
        out << " frame " << *f;
    } else if (const auto p = file()) {
        out << " file " << *p;
    }
    out << " at (" << pos().x << ", " << pos().y << ")" << (visible() ? "" : " hidden");
    return out.str();
}

// Lets failed test expectations print the description instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const NodeView& node) {
    return out << node.describe();
}

Dump::Dump(Event event) : event_(std::move(event)) {}

NodeView Dump::scene() const {
    const rapidjson::Value& tree = event_["scene"];
    // When the event carries no scene object, the result is a view without a node, not an error.
    return NodeView(event_.sharedJson(), tree.IsObject() ? &tree : nullptr);
}

}  // namespace pantrio::test

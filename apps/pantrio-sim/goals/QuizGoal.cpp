// The word quiz played by ear: the player listens for the word the lion says and touches its
// picture; now and then it misses on purpose. At the result it goes on to a new quiz or leaves.
#include <string>
#include <vector>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/goals/Players.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/quiz/QuizData.h"

namespace pantrio::sim {
namespace {

// Nodes are found by tag alone, so these numbers have to match the tags that the quiz scenes give
// their nodes.
constexpr int kAnswerSceneTag = 2;
constexpr int kBackCornerTag = 0;
constexpr int kContinueMenuTag = 1007;

// The word whose sound the line starts, 0 for none.
int wordHeard(const std::string& line) {
    // The trace line is compared as plain text, not parsed, so this depends on its exact spelling,
    // with no space after the colon.
    if (line.find("\"ev\":\"effect\"") == std::string::npos) {
        return 0;
    }
    for (int n = 1; n <= quiz::kWordCount; ++n) {
        // Both quotes belong to the match, so a sound whose name is only the start or the end of
        // another's is not taken for it.
        if (line.find("\"file\":\"" + std::string(quiz::wordSound(n)) + "\"") != std::string::npos) {
            return n;
        }
    }
    return 0;
}

class QuizPlayer final : public GoalPlayer {
public:
    std::vector<std::string> next(const GoalView& view, MonkeyInput& dice) override {
        // The trace is read before any return below, so a word spoken while the pictures are not
        // ready yet is kept in word_ for a later call. When several words sound, the last one
        // counts.
        for (const std::string& line : view.trace) {
            if (const int n = wordHeard(line)) {
                word_ = n;
            }
        }
        if (const engine::Node* menu = findNode(view.layer, hasTag, std::to_string(kContinueMenuTag));
            menu != nullptr && !menu->children().empty()) {
            // A draw of 0 out of three leaves by the corner, if there is one; otherwise the menu's
            // first entry is tapped.
            const engine::Node* corner = view.layer.childByTag(kBackCornerTag);
            if (corner != nullptr && dice.below(3) == 0) {
                return {tapLine(worldMiddle(*corner)), waitLine(1)};
            }
            return {tapLine(worldMiddle(*menu->children().front())), waitLine(1)};
        }
        const engine::Node* answers = view.layer.childByTag(kAnswerSceneTag);
        // word_ is not cleared after a tap, so after a deliberate miss the next call can still
        // touch the right picture.
        if (answers == nullptr || word_ == 0) {
            return {waitLine(0.3)};
        }
        const std::string right = quiz::pictureFrame(word_);
        std::vector<const engine::Node*> wrong;
        const engine::Node* picture = nullptr;
        for (const auto& child : answers->children()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
            // Only sprites tagged 1 to 4 count as answers; other children of the scene are passed
            // over.
            if (sprite == nullptr || child->tag() < 1 || child->tag() > 4) {
                continue;
            }
            if (sprite->frameName() == right) {
                picture = child.get();
            } else {
                wrong.push_back(child.get());
            }
        }
        if (picture == nullptr) {
            return {waitLine(0.3)};
        }
        // The check for an empty list comes first, so dice.below() is not asked for a number out
        // of zero and the index stays inside wrong.
        const engine::Node* touched =
            !wrong.empty() && dice.below(8) == 0 ? wrong[dice.below(wrong.size())] : picture;
        return {tapLine(worldMiddle(*touched)), waitLine(0.6)};
    }

private:
    int word_ = 0;
};

}  // namespace

std::unique_ptr<GoalPlayer> quizPlayer() {
    return std::make_unique<QuizPlayer>();
}

}  // namespace pantrio::sim

/*
 * Lets the monkey play some scene visits straight to their goal and counts what happens in every
 * scene. Before each event it compares the running layer and the count of scene changes with the
 * last look, and on a new visit draws whether a goal player takes over. After the event it reads
 * the recorded trace lines, books time, visits and endings to the scene they belong to, and clears
 * them. The two calls have to come in pairs, since the first sets the start time that the second
 * subtracts. The figures can also be written as one-line records and merged again by addition.
 */
#include "apps/pantrio-sim/GoalPlay.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "apps/pantrio-sim/MonkeyInput.h"
#include "apps/pantrio-sim/Simulator.h"
#include "apps/pantrio-sim/goals/GoalPlayer.h"
#include "engine/core/TypeName.h"
#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/trace/Trace.h"

namespace pantrio::sim {
namespace {

// Record fields are split by tabs, endings by "=" and ";": none of them is in a layer's class or an
// ending's name.
constexpr char kField = '\t';
// The trace lines a player that starts late still sees.
constexpr std::size_t kRecentLines = 400;

// A plain text search, so it relies on the trace having no space after the colon. The closing
// quote keeps "scene" from matching a longer event name.
bool isEvent(const std::string& line, const char* ev) {
    return line.find("\"ev\":\"" + std::string(ev) + "\"") != std::string::npos;
}

// The layer of a scene event ("replace", "run"), or "".
std::string sceneLayer(const std::string& line) {
    static constexpr std::string_view kKey = "\"layer\":\"";
    if (!isEvent(line, "scene")) {
        return "";
    }
    const std::size_t start = line.find(kKey);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t from = start + kKey.size();
    // Without a closing quote the line counts as having no layer. A scene line with
    // "layer":"NewChooseLayer" gives NewChooseLayer.
    const std::size_t end = line.find('"', from);
    return end == std::string::npos ? "" : line.substr(from, end - from);
}

}  // namespace

// 12.5 seconds, 3 visits, 1 of them to the goal and 2 closings give the tab-separated fields
// CheckoutPageLayer, 12.500, 3, 1 and "closing scene=2;". The order has to match
// mergeFiguresRecord, and there is no line break at the end.
std::string figuresRecord(const std::string& layer, const SceneFigures& figures) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", figures.seconds);
    std::string out = layer + kField + seconds + kField + std::to_string(figures.visits) + kField +
                      std::to_string(figures.goalVisits) + kField;
    for (const auto& [name, count] : figures.endings) {
        out += name + "=" + std::to_string(count) + ";";
    }
    return out;
}

// Adds to what the map already holds, so records of several runs can be merged one after another.
// A record with fewer than four fields is ignored before the map is touched; missing endings are
// fine.
void mergeFiguresRecord(const std::string& record, SceneFigureMap& into) {
    std::istringstream in(record);
    std::string layer;
    std::string seconds;
    std::string visits;
    std::string goalVisits;
    std::string endings;
    if (!std::getline(in, layer, kField) || !std::getline(in, seconds, kField) ||
        !std::getline(in, visits, kField) || !std::getline(in, goalVisits, kField)) {
        return;
    }
    std::getline(in, endings);
    SceneFigures& figures = into[layer];
    figures.seconds += std::atof(seconds.c_str());
    figures.visits += std::atol(visits.c_str());
    figures.goalVisits += std::atol(goalVisits.c_str());
    std::istringstream list(endings);
    for (std::string item; std::getline(list, item, ';');) {
        // The last "=" splits name and count, so "a=b=3" would add 3 to "a=b". The empty rest and
        // items without "=" are skipped.
        const std::size_t equals = item.rfind('=');
        if (equals != std::string::npos) {
            figures.endings[item.substr(0, equals)] += std::atol(item.c_str() + equals + 1);
        }
    }
}

std::string sceneFiguresText(const SceneFigureMap& figures) {
    std::string out;
    for (const auto& [layer, f] : figures) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", f.seconds);
        out += "  " + layer + ": " + seconds + " s in " + std::to_string(f.visits) + " visits (" +
               std::to_string(f.goalVisits) + " played to the goal)";
        // The first ending follows a semicolon and later ones a comma; a scene without endings
        // gets neither.
        const char* separator = "; ";
        for (const auto& [name, count] : f.endings) {
            out += separator + name + " " + std::to_string(count);
            separator = ", ";
        }
        out += "\n";
    }
    return out;
}

// The scene already running sent its event before recording was on, so its visit is counted here
// by hand. Without a layer, current_ stays empty until the first scene event.
GoalPlay::GoalPlay(Simulator& sim, double share) : sim_(sim), share_(share) {
    sim_.engine().trace().setRecording(true);
    if (const engine::Node* layer = runningLayer()) {
        current_ = engine::typeName(*layer);
        ++figures_[current_].visits;
    }
}

// Uses the simulator, which therefore has to outlive this object.
GoalPlay::~GoalPlay() {
    sim_.engine().trace().setRecording(false);
    sim_.engine().trace().clearLines();
}

// The scene's first child counts as its layer; null when no scene runs or it is still empty.
const engine::Node* GoalPlay::runningLayer() const {
    const engine::Scene* scene = sim_.engine().director().runningScene();
    return scene == nullptr || scene->children().empty() ? nullptr : scene->children().front().get();
}

void GoalPlay::beforeEvent(MonkeyInput& dice) {
    const double now = sim_.engine().director().uptime();
    eventStart_ = now;
    const engine::Node* layer = runningLayer();
    // Same layer and no scene event since: still the same visit. visitChanges_ starts at -1, so
    // the first call is a new visit in any case.
    if (layer == layer_ && sceneChanges_ == visitChanges_) {
        if (player_ && now - visitStart_ > kLongestVisit) {
            // Only the player is dropped. The visit stays known, so no new draw is made and the
            // rest of it is played at random.
            player_.reset();
        }
        return;
    }
    layer_ = layer;
    visitChanges_ = sceneChanges_;
    player_.reset();
    visitStart_ = now;
    if (layer == nullptr || sim_.engine().director().isTransitioning()) {
        // With null stored, the next call sees a different layer and comes here again. The visit's
        // start is set anew each time, so the fade does not count towards kLongestVisit.
        layer_ = nullptr;  // looked at again once the fade is over
        return;
    }
    const std::string name = engine::typeName(*layer);
    const GoalRow* row = goalRowFor(name);
    // The draw is made only for a scene that has a goal player; other scenes take nothing from the
    // dice, so swapping the two tests would shift every later choice of a replayed run. A share of
    // 0.35 picks about 35 visits in 100.
    if (row != nullptr && dice.between(0, 1) < share_) {
        player_ = row->make();
        ++figures_[name].goalVisits;
    }
}

std::vector<std::string> GoalPlay::next(MonkeyInput& dice) {
    const engine::Node* layer = runningLayer();
    if (!player_ || layer == nullptr) {
        // With nobody to ask, a short wait keeps the run going.
        return {waitLine(0.2)};
    }
    const double now = sim_.engine().director().uptime();
    std::vector<std::string> lines =
        player_->next(GoalView{sim_.engine(), *layer, now, visitStart_, recent_}, dice);
    // Cleared once the player has answered, so each line is shown to it in one turn only.
    recent_.clear();
    return lines;
}

void GoalPlay::afterEvent() {
    engine::Trace& trace = sim_.engine().trace();
    const double now = sim_.engine().director().uptime();
    if (!current_.empty()) {
        // Booked before the lines are read, so an event that changes scene counts in full for the
        // old one: from 10.0 to 10.4 seconds, the scene being left gets 0.4.
        figures_[current_].seconds += now - eventStart_;
    }
    for (const std::string& line : trace.lines()) {
        // What the scene said since it began, for a player that starts after its first words (the
        // quiz's first word comes while the monkey still waits after a jump).
        if (recent_.size() >= kRecentLines) {
            recent_.erase(recent_.begin());
        }
        recent_.push_back(line);
        // A road is the scene's that ran before the change, even when several come in one event
        // (the loader's, say, which goes on after a hundredth of a second).
        if (const std::string to = sceneLayer(line); !to.empty()) {
            // This count is what makes beforeEvent see a new visit.
            ++sceneChanges_;
            // Only a "replace" is a way out of a scene; a "run" just adds a visit to the new one.
            // After noteJump, every replacement in this event counts as "jumped away", including
            // one the new scene makes itself.
            if (!current_.empty() && line.find("\"op\":\"replace\"") != std::string::npos) {
                ++figures_[current_].endings[jumping_ ? "jumped away" : "to " + to];
            }
            ++figures_[to].visits;
            current_ = to;
            recent_.assign(1, line);
            continue;
        }
        // current_ may have changed earlier in this loop, so lines after a scene change are
        // matched against the new scene's endings. During a jump none are counted.
        const GoalRow* row = jumping_ ? nullptr : goalRowFor(current_);
        if (row == nullptr) {
            continue;
        }
        for (const Ending& ending : row->endings) {
            // An ending without a name is not counted here. One line may match several endings,
            // and each of them then goes up by one.
            if (ending.name != nullptr && isEvent(line, ending.ev) &&
                line.find(ending.fragment) != std::string::npos) {
                ++figures_[current_].endings[ending.name];
            }
        }
    }
    // Lines left in place would be counted again after the next event.
    trace.clearLines();
    // A noted jump covers one event only.
    jumping_ = false;
}

}  // namespace pantrio::sim

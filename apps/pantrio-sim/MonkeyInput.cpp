/*
 * Turns a seeded stream of random numbers into script lines that act like a restless player.
 * touchOfferOf collects the boxes of what the running scene shows, and next() draws a weighted
 * kind of event and aims it mostly at those boxes; jump() writes a line that switches to a random
 * scene of the table. Each choice draws from one shared state, so the same seed and the same
 * offers give the same lines, and an added, removed or reordered draw changes all that follow.
 */
#include "apps/pantrio-sim/MonkeyInput.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "engine/director/Director.h"
#include "engine/engine/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "game/app/SceneTable.h"

namespace pantrio::sim {
namespace {

// A new kind needs a row in kEvents, or it is never drawn, and a case in next(), or it gives
// nothing but the closing wait.
enum class Event {
    TapItem,
    TapNode,
    TapAnywhere,
    DragNodes,
    DragAnywhere,
    LongPress,
    Fling,
    SecondFinger,
    Back,
    Rest,
    Host,
    Lifecycle,
    Close,
};

// The weights add up to 998, so a menu item is tapped in about 30 of 100 events and the game is
// closed in about one of 998.
struct Weighted {
    Event event;
    int weight;
};

// How often each kind of input comes, one row a kind (out of the sum).
constexpr std::array kEvents = {
    Weighted{Event::TapItem, 300},   Weighted{Event::TapNode, 220},     Weighted{Event::TapAnywhere, 50},
    Weighted{Event::DragNodes, 140}, Weighted{Event::DragAnywhere, 30}, Weighted{Event::LongPress, 50},
    Weighted{Event::Fling, 50},      Weighted{Event::SecondFinger, 30}, Weighted{Event::Back, 30},
    Weighted{Event::Rest, 40},       Weighted{Event::Host, 45},         Weighted{Event::Lifecycle, 12},
    Weighted{Event::Close, 1},
};

// The ranges of a scene's arguments by the word that names them in the table.
struct ArgumentRange {
    std::string_view word;
    // Both ends are included.
    int lowest;
    int highest;
};
constexpr std::array kArgumentRanges = {
    ArgumentRange{"AMOUNT", 1, 10},
    ArgumentRange{"KIND", 1, 6},
    ArgumentRange{"MODE", 1, 2},
};

// Outside the design area by this much on every side: touches at the edge and beyond it.
constexpr float kMargin = 80.0f;
// The anywhere() points are spread around this area, and a node at least this large counts as
// covering the whole screen.
constexpr engine::Size kDesign{1280, 768};

// Letters for malformed host texts: JSON's own and some that break it, no line break.
constexpr std::string_view kJunk = "{}[]\":,0123456789abcdataIdchild -\\\x7f\xc3\xa9\t";

std::string number(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// "tap 12.5 40.0": a word and a point.
std::string at(std::string_view word, engine::Point p) {
    return std::string(word) + " " + number(p.x, 1) + " " + number(p.y, 1);
}

// Gives text like "drag 10.0 20.0 300.0 40.0 0.50": start, end, then seconds.
std::string drag(engine::Point from, engine::Point to, double seconds) {
    return at("drag", from) + " " + number(to.x, 1) + " " + number(to.y, 1) + " " + number(seconds, 2);
}

std::string wait(double seconds) {
    return "wait " + number(seconds, 2);
}

void collectOffer(const engine::Node* node, const engine::AffineTransform& toWorld, TouchOffer& offer) {
    // A hidden node hides its whole subtree, so its children are not offered either.
    if (!node->isVisible()) {
        return;
    }
    const engine::AffineTransform world = node->nodeToWorldTransform();
    const engine::Size size = node->contentSize();
    // A node without a size offers no box of its own, but its children are still visited below.
    if (size.width > 0 && size.height > 0) {
        const engine::Rect box = world.apply(engine::Rect(0, 0, size.width, size.height));
        // Backgrounds and full-screen layers are left out, since aiming at them would be no better
        // than aiming anywhere. An enabled menu item is kept whatever its size.
        const bool wholeScreen = box.size.width >= kDesign.width && box.size.height >= kDesign.height;
        const auto* item = dynamic_cast<const engine::MenuItem*>(node);
        if (item != nullptr && item->isEnabled()) {
            offer.items.push_back(box);
        } else if (!wholeScreen) {
            // Disabled menu items land here, so they are still touched now and then.
            offer.nodes.push_back(box);
        }
    }
    for (const auto& child : node->children()) {
        collectOffer(child.get(), toWorld, offer);
    }
}

}  // namespace

// A snapshot of the boxes in world coordinates, good until the scene changes. Without a running
// scene it is empty, and target() then falls back to any point.
TouchOffer touchOfferOf(engine::Engine& engine) {
    TouchOffer offer;
    if (const engine::Scene* scene = engine.director().runningScene()) {
        collectOffer(scene, scene->nodeToWorldTransform(), offer);
    }
    return offer;
}

std::uint64_t MonkeyInput::nextBits() {
    // splitmix64: the same stream on every machine and standard library.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1. An empty range returns without drawing, so the stream does not advance.
std::uint64_t MonkeyInput::below(std::uint64_t n) {
    // An empty range has only its lowest value: a zero here would be a division by zero.
    return n == 0 ? 0 : nextBits() % n;
}

double MonkeyInput::between(double lo, double hi) {
    // The top 53 bits are as many as a double holds exactly, so `unit` runs evenly from 0 up to
    // but not including 1.
    const double unit = static_cast<double>(nextBits() >> 11) / static_cast<double>(1ULL << 53);
    return lo + (hi - lo) * unit;
}

engine::Point MonkeyInput::inside(const engine::Rect& r) {
    // Mostly near the middle, where a hit test surely takes it; sometimes anywhere on the box.
    const double spread = below(4) == 0 ? 0.5 : 0.25;
    // For a box from x 200 to 300, three times in four x falls between 225 and 275, otherwise
    // anywhere from 200 to 300. The braces matter: they fix that x is drawn before y, while the
    // arguments of a plain call may be evaluated in either order and give other points with
    // another compiler.
    return {static_cast<float>(r.origin.x + r.size.width * between(0.5 - spread, 0.5 + spread)),
            static_cast<float>(r.origin.y + r.size.height * between(0.5 - spread, 0.5 + spread))};
}

engine::Point MonkeyInput::anywhere() {
    // x runs from -80 to 1360 and y from -80 to 848.
    return {static_cast<float>(between(-kMargin, kDesign.width + kMargin)),
            static_cast<float>(between(-kMargin, kDesign.height + kMargin))};
}

engine::Point MonkeyInput::target(const TouchOffer& offer) {
    // 0 to 4 picks a menu item, 5 to 8 a node, 9 any point. Without items the first half goes to
    // the nodes; without nodes, 5 to 8 goes to any point.
    const std::uint64_t pick = below(10);
    if (pick < 5 && !offer.items.empty()) {
        return inside(offer.items[below(offer.items.size())]);
    }
    if (pick < 9 && !offer.nodes.empty()) {
        return inside(offer.nodes[below(offer.nodes.size())]);
    }
    return anywhere();
}

std::string MonkeyInput::levelsInfo() {
    const std::uint64_t kind = below(4);
    // Before anything has been sent there is nothing to repeat, and this case falls through to the
    // well-formed text at the end.
    if (kind == 0 && !lastLevelsInfo_.empty()) {
        return lastLevelsInfo_;  // the same text again
    }
    if (kind == 1) {
        std::string junk;
        const std::uint64_t length = below(60);
        for (std::uint64_t i = 0; i < length; ++i) {
            // Picked byte by byte, so the two bytes of the accented letter can come apart and
            // leave invalid UTF-8. The length is 0 to 59, so an empty text occurs as well.
            junk.push_back(kJunk[below(kJunk.size())]);
        }
        return lastLevelsInfo_ = junk;
    }
    if (kind == 2) {
        return lastLevelsInfo_ = R"({"childId":)" + std::to_string(below(5)) + "}";
    }
    return lastLevelsInfo_ = R"({"data":{"levels":[]},"childId":)" + std::to_string(below(5)) + "}";
}

// Returns the last line of the event, which the caller appends; lines that must come before it are
// pushed onto `lines` here.
std::string MonkeyInput::hostEvent(std::vector<std::string>& lines) {
    switch (below(10)) {
        case 0:
            return "host movie-end";
        case 1:
            lines.push_back("host movie-end");
            return "host movie-end";  // twice
        case 2:
            return "host to-star-game";
        case 3:
            return "host open-level 102";
        case 4:
            return "host open-level 103";
        case 5:
            // Mostly level numbers off the two fixed ones above, negative ones included.
            return "host open-level " + std::to_string(static_cast<int>(between(-200, 400)));
        case 6:
        case 7:
            return "host levels-info " + levelsInfo();
        case 8:
            return below(2) == 0 ? "host cancel-close" : "host cancel-close-2";
        default:
            return "host analytics monkey";
    }
}

// The event's lines, closed by a short wait in all cases but the closing of the game.
std::vector<std::string> MonkeyInput::next(const TouchOffer& offer) {
    int total = 0;
    for (const Weighted& w : kEvents) {
        total += w.weight;
    }
    // Walks the rows, taking each weight off the roll until one covers it: a roll of 310 passes
    // the first row, leaves 10, and 10 < 220 picks TapNode. The roll is below the total, so a row
    // is always found and Rest is just a starting value.
    auto roll = static_cast<int>(below(static_cast<std::uint64_t>(total)));
    Event event = Event::Rest;
    for (const Weighted& w : kEvents) {
        if (roll < w.weight) {
            event = w.event;
            break;
        }
        roll -= w.weight;
    }

    std::vector<std::string> lines;
    switch (event) {
        case Event::TapItem:
            // Without menu items this becomes a tap like TapNode's.
            lines.push_back(at(
                "tap", offer.items.empty() ? target(offer) : inside(offer.items[below(offer.items.size())])));
            break;
        case Event::TapNode:
            lines.push_back(at("tap", target(offer)));
            break;
        case Event::TapAnywhere:
            lines.push_back(at("tap", anywhere()));
            break;
        case Event::DragNodes:
        case Event::DragAnywhere: {
            const engine::Point from = event == Event::DragNodes ? target(offer) : anywhere();
            const engine::Point to = event == Event::DragNodes ? target(offer) : anywhere();
            lines.push_back(drag(from, to, between(0.1, 1.5)));
            break;
        }
        case Event::LongPress: {
            const engine::Point p = target(offer);
            lines.push_back(at("down", p));
            lines.push_back(wait(between(0.6, 2.5)));
            // Lifted at the very point where it went down, so the touch does not turn into a drag.
            lines.push_back(at("up", p));
            break;
        }
        case Event::Fling: {
            const engine::Point from = target(offer);
            const engine::Point to = anywhere();
            // The same command as a drag, but over in 0.02 to 0.08 s and therefore fast.
            lines.push_back(drag(from, to, between(0.02, 0.08)));
            break;
        }
        case Event::SecondFinger: {
            // A second finger comes down and goes while the first holds, or the first lifts first.
            const engine::Point first = target(offer);
            const engine::Point second = target(offer);
            // Usually finger 1; one time in four a number from 2 to 30, as the cast drops the
            // fraction.
            const int finger = below(4) == 0 ? static_cast<int>(between(2, 31)) : 1;
            lines.push_back(at("down", first));
            lines.push_back(at("down", second) + " " + std::to_string(finger));
            // Carries no finger number, like the first `down`, so it moves the first finger while
            // the second is held.
            lines.push_back(at("move", target(offer)));
            if (below(2) == 0) {
                lines.push_back(at("up", second) + " " + std::to_string(finger));
                lines.push_back(at("up", first));
            } else {
                lines.push_back(at("up", first));
                lines.push_back(at("up", second) + " " + std::to_string(finger));
            }
            break;
        }
        case Event::Back:
            lines.push_back("back");
            break;
        case Event::Rest:
            lines.push_back(wait(between(1, 6)));
            break;
        case Event::Host:
            lines.push_back(hostEvent(lines));
            break;
        case Event::Lifecycle:
            // One in four loses the context, one in four comes to the foreground unannounced, and
            // the other half goes to the background and returns.
            switch (below(4)) {
                case 0:
                    lines.push_back("app context-lost");
                    break;
                case 1:
                    lines.push_back("app foreground");  // without a background first
                    break;
                default:
                    lines.push_back("app background");
                    lines.push_back(wait(between(0.1, 3)));
                    lines.push_back("app foreground");
                    break;
            }
            break;
        case Event::Close:
            lines.push_back(below(2) == 0 ? "host close-app" : "host close-app-2");
            // Tells the caller's loop to stop through closed(); no wait follows, as the boot is
            // over.
            closed_ = true;
            return lines;
    }
    // Lets the game run some frames on the event before the next offer is taken.
    lines.push_back(wait(between(0.05, 0.8)));
    return lines;
}

// With an empty table there are no lines and the caller plays nothing this round.
std::vector<std::string> MonkeyInput::jump(std::span<const SceneEntry> scenes) {
    if (scenes.empty()) {
        return {};
    }
    const SceneEntry& entry = scenes[below(scenes.size())];
    std::string line = std::string("scene ") + entry.name;
    // The arguments' words ("AMOUNT KIND") give their ranges; each is drawn within its range.
    std::string_view words = entry.arguments != nullptr ? entry.arguments : "";
    int count = 0;
    // Takes one word a turn, up to the entry's limit. "AMOUNT KIND" gives two numbers, 1 to 10 and
    // then 1 to 6, so the line may end in " 7 2".
    while (!words.empty() && count < entry.maxArgs) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        // A word not in kArgumentRanges is drawn from 1 to 3.
        ArgumentRange range{word, 1, 3};
        for (const ArgumentRange& known : kArgumentRanges) {
            if (known.word == word) {
                range = known;
            }
        }
        // The + 1 makes the highest value reachable: for 1 to 10, below(10) gives 0 to 9, and
        // adding the lowest gives 1 to 10.
        line += " " + std::to_string(range.lowest +
                                     static_cast<int>(below(static_cast<std::uint64_t>(range.highest) -
                                                            static_cast<std::uint64_t>(range.lowest) + 1)));
        ++count;
    }
    // The wait gives the new scene time to run before the next input arrives.
    return {line, wait(between(0.5, 2))};
}

}  // namespace pantrio::sim

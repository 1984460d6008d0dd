/*
 * Answers the game's host calls on the desktop by looking the method up in a fixed table. A match
 * prints one line with the arguments and what the Android host would do, and may raise a flag that
 * the player later collects through the take methods of the class. Methods outside the table pass
 * silently.
 */
#include "apps/pantrio/HostAnswers.h"

#include <array>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <variant>

namespace pantrio::player {
namespace {

enum class Reaction { Say, Movie, ExitDialog };

struct Answer {
    std::string_view method;
    Reaction reaction;
    std::string_view says;  // what the Android host would do
};

// Names are compared whole, so their spelling must stay as it is: sendMSG_PlayVedio raises the
// movie flag, while sendMSG_PlayVideo is only reported.
constexpr std::array kAnswers = {
    Answer{"sendMSG_PlayVedio", Reaction::Movie, "plays the opening video (a title card here)"},
    Answer{"sendMSG_PlayVideo", Reaction::Say, "opens its video player"},
    Answer{"sendMSG_ColoseAPPDialog", Reaction::ExitDialog, "asks whether to leave the game"},
    Answer{"sendMSG_MoreAPPClick", Reaction::Say, "opens the store page of the touched app"},
    Answer{"sendMSG_getTheLevelsOfApp", Reaction::Say, "asks its user centre for the levels of the app"},
    Answer{"sendMSG_openUsercenter", Reaction::Say, "opens the parents' user centre"},
    Answer{"sendMSG_UmengAnalytics", Reaction::Say, "sends an analytics event"},
};

// Builds the argument list with its leading space, such as ' ("a", true, 3)'; no arguments give an
// empty string, without brackets.
std::string describe(const std::vector<engine::HostArg>& args) {
    std::string text;
    for (const engine::HostArg& arg : args) {
        // Text is empty only before the first argument, so that one opens the bracket and later
        // ones get a comma.
        text += text.empty() ? " (" : ", ";
        std::visit(
            [&text](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    text += '"' + v + '"';
                } else if constexpr (std::is_same_v<T, bool>) {
                    text += v ? "true" : "false";
                } else {
                    text += std::to_string(v);
                }
            },
            arg);
    }
    return text.empty() ? text : text + ")";
}

}  // namespace

void HostAnswers::onCall(const std::string& method, const std::vector<engine::HostArg>& args) {
    for (const Answer& answer : kAnswers) {
        if (answer.method != method) {
            continue;
        }
        out_ << "host: " << method << describe(args) << ": the Android host " << answer.says << '\n';
        out_.flush();
        if (answer.reaction == Reaction::Movie) {
            // A flag, not a count: two requests before the player collects them become one.
            movieAsked_ = true;
        } else if (answer.reaction == Reaction::ExitDialog) {
            exitAsked_ = true;
        }
        return;
    }
    // The network check is answered by the host itself and needs no words.
}

}  // namespace pantrio::player

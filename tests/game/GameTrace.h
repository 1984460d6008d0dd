#pragma once

#include <string>
#include <vector>

#include "tests/support/Sim.h"

namespace pantrio::test {

// The host calls since a mark, each as "method(arg,arg)", with "!" in front when the host lacked
// the method. Reads like the host's own call log.
inline std::vector<std::string> hostCalls(Sim& sim, std::size_t since) {
    std::vector<std::string> out;
    for (const Event& e : sim.eventsSince(since, "host")) {
        std::string call = (e.boolean("found") ? "" : "!") + e.str("method") + "(";
        const auto& args = e["args"];
        if (args.IsArray()) {
            for (rapidjson::SizeType i = 0; i < args.Size(); ++i) {
                call += i > 0 ? "," : "";
                call +=
                    args[i].IsString() ? std::string(args[i].GetString()) : std::to_string(args[i].GetInt());
            }
        }
        out.push_back(call + ")");
    }
    return out;
}

// The analytics messages since a mark, each as "name/type" (0 event, 1 page begins, 2 page ends).
inline std::vector<std::string> analytics(Sim& sim, std::size_t since) {
    std::vector<std::string> out;
    for (const Event& e : sim.eventsSince(
             since, "host", [](const Event& h) { return h.str("method") == "sendMSG_UmengAnalytics"; })) {
        out.push_back(std::string(e["args"][0].GetString()) + "/" + std::to_string(e["args"][1].GetInt()));
    }
    return out;
}

// The sound effects started since a mark, by file.
inline std::vector<std::string> effects(Sim& sim, std::size_t since) {
    std::vector<std::string> out;
    for (const Event& e : sim.eventsSince(since, "effect")) {
        out.push_back(e.str("file"));
    }
    return out;
}

// The layers of the scenes run or replaced since a mark.
inline std::vector<std::string> sceneChanges(Sim& sim, std::size_t since) {
    std::vector<std::string> out;
    for (const Event& e : sim.eventsSince(since, "scene")) {
        out.push_back(e.str("op") + " " + e.str("layer"));
    }
    return out;
}

}  // namespace pantrio::test

#include "game/counters/base/LayoutFile.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/resources/Plist.h"

namespace pantrio {
namespace {

engine::Point pointOf(const engine::PlistValue& x, const engine::PlistValue& y) {
    return {static_cast<float>(x.asInt()), static_cast<float>(y.asInt())};
}

}  // namespace

LayoutFile LayoutFile::read(const std::string& file) {
    LayoutFile layout;
    layout.file_ = file;
    engine::Engine& engine = *engine::Engine::current();
    const engine::PlistValue root = engine::readPlist(engine.files(), engine.log(), file);
    if (root.isNull()) {
        return layout;  // the reader has said why
    }
    if (!root.isDictionary()) {
        engine::log(file + ": not a dictionary, so no layout");
        return layout;
    }
    for (const auto& [key, value] : root.entries()) {
        if (!value.isArray()) {
            continue;
        }
        if (key == kPictures) {
            for (const engine::PlistValue& entry : value.items()) {
                Picture picture;
                picture.tag = entry["tag"].asInt();
                picture.position = pointOf(entry["img_x"], entry["img_y"]);
                picture.z = entry["zOrder"].asInt();
                picture.frame = entry["img"].text();
                layout.pictures_.push_back(std::move(picture));
            }
            continue;
        }
        std::vector<engine::Point> points;
        points.reserve(value.size());
        for (const engine::PlistValue& entry : value.items()) {
            points.push_back(pointOf(entry["xx"], entry["yy"]));
        }
        layout.lists_.emplace_back(key, std::move(points));
    }
    return layout;
}

const std::vector<engine::Point>& LayoutFile::points(std::string_view list) const {
    static const std::vector<engine::Point> kNone;
    for (const auto& [key, points] : lists_) {
        if (key == list) {
            return points;
        }
    }
    return kNone;
}

engine::Point LayoutFile::point(std::string_view list, int index) const {
    const std::vector<engine::Point>& all = points(list);
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return {};
    }
    return all[static_cast<std::size_t>(index)];
}

std::string LayoutFile::shortfall(std::string_view list, int needed) const {
    const std::size_t has = points(list).size();
    if (static_cast<int>(has) >= needed) {
        return {};
    }
    return file_ + ": \"" + std::string(list) + "\" has " + std::to_string(has) + " entries, " +
           std::to_string(needed) + " needed";
}

bool LayoutFile::logShortfall(std::string_view list, int needed) const {
    const std::string line = shortfall(list, needed);
    if (!line.empty()) {
        engine::log(line);
    }
    return line.empty();
}

}  // namespace pantrio

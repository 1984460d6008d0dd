#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace pantrio {

// A counter's layout file: a property-list dictionary whose "infoAry" lists the scene's fixed
// pictures and whose other arrays are named lists of points ("xx", "yy"). Numbers may be written as
// texts or as numbers. A missing or damaged file gives an empty layout and one log line; a short list
// reads as the origin past its end, so a scene built from a poor file still plays and can be left.
// A value that is not a number (or is missing) gives one log line for its entry: a picture with one
// is left out, a point with one reads as the origin or as the caller's fallback.
//
//   const LayoutFile layout = LayoutFile::read("s96InfoList.plist");
//   for (const LayoutFile::Picture& p : layout.pictures()) { ...frame p.frame, tag p.tag, at p.position, z
//   p.z } layout.logShortfall("toysPositionAry", 8);           // one log line when the list is short
//   engine::Point shelf3 = layout.point("toysPositionAry", 3);
class LayoutFile {
public:
    static constexpr const char* kPictures = "infoAry";

    struct Picture {
        int tag = 0;
        engine::Point position;  // "img_x", "img_y"
        int z = 0;               // "zOrder"
        std::string frame;       // "img", a frame name
    };

    // Reads the file through the engine (the asset pack, then the writable folder).
    static LayoutFile read(const std::string& file);

    [[nodiscard]] const std::string& file() const { return file_; }
    // "infoAry", in file order.
    [[nodiscard]] const std::vector<Picture>& pictures() const { return pictures_; }
    // The named list of points, in file order; empty when the file has none by that name.
    [[nodiscard]] const std::vector<engine::Point>& points(std::string_view list) const;
    // Entry `index` of the named list; the origin where the list has no such entry.
    [[nodiscard]] engine::Point point(std::string_view list, int index) const;
    // The same, with `fallback` where the list has no such entry or the entry is not a point.
    [[nodiscard]] engine::Point point(std::string_view list, int index, engine::Point fallback) const;
    // True when the file was read as a dictionary (a missing or damaged one has said so already).
    [[nodiscard]] bool loaded() const { return loaded_; }
    // True when the file has an array by that name ("infoAry" included).
    [[nodiscard]] bool has(std::string_view list) const;
    // The line that says the named list is shorter than `needed`, or an empty text.
    [[nodiscard]] std::string shortfall(std::string_view list, int needed) const;
    // Writes that line to the log; true when the list is long enough.
    bool logShortfall(std::string_view list, int needed) const;

private:
    struct List {
        std::string name;
        std::vector<engine::Point> points;
        std::vector<bool> broken;  // by entry: a value that was not a number
    };
    [[nodiscard]] const List* find(std::string_view list) const;

    std::string file_;
    bool loaded_ = false;
    bool hasPictures_ = false;
    std::vector<Picture> pictures_;
    std::vector<List> lists_;
};

}  // namespace pantrio

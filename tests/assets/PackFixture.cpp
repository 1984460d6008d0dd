/*
 * Gives the pack tests two sides to compare: the manifest, loaded from file names set at build
 * time, and the generated pack on disk, read through pugixml and SDL_image. Property lists become
 * the manifest's own PlistNode tree, so tests walk them with its find, entries and items. The
 * readers take paths relative to the pack folder and return an empty optional on failure, while
 * frameIn hands out a pointer into the shared manifest.
 */
#include "PackFixture.h"

#include <SDL_image.h>
#include <pugixml.hpp>

#include <sstream>

namespace packtest {

namespace {

std::vector<std::string> manifestFiles() {
    std::vector<std::string> files;
    std::stringstream list(PANTRIO_ASSET_MANIFEST);
    std::string file;
    while (std::getline(list, file, '|')) {
        files.push_back(file);
    }
    return files;
}

assetgen::PlistNode toNode(const pugi::xml_node& n) {
    using Type = assetgen::PlistNode::Type;
    assetgen::PlistNode out;
    const std::string name = n.name();
    if (name == "dict") {
        out.type = Type::Dictionary;
        // pugixml's default parsing drops comments and blank text, so the node right after a key
        // is its value. Repeated keys are both kept, in file order.
        for (pugi::xml_node key = n.child("key"); key; key = key.next_sibling("key")) {
            out.entries.emplace_back(key.text().get(), toNode(key.next_sibling()));
        }
    } else if (name == "array") {
        out.type = Type::Array;
        for (pugi::xml_node item : n.children()) {
            if (item.type() == pugi::node_element) {
                out.items.push_back(toNode(item));
            }
        }
    } else {
        out.type = name == "integer"                   ? Type::Integer
                   : name == "real"                    ? Type::Real
                   : name == "true" || name == "false" ? Type::Boolean
                                                       : Type::String;
        // A boolean element has no content, so its name, "true" or "false", serves as the text.
        out.text = out.type == Type::Boolean ? name : n.text().get();
    }
    return out;
}

}  // namespace

const assetgen::Manifest& manifest() {
    // Loaded on the first call and kept until exit, so pointers from frameIn stay valid while
    // tests run.
    static const assetgen::Manifest m = assetgen::loadManifest(manifestFiles());
    return m;
}

const std::string& packDir() {
    static const std::string dir = PANTRIO_ASSET_PACK_DIR;
    return dir;
}

std::string packPath(const std::string& relative) {
    return packDir() + "/" + relative;
}

std::optional<assetgen::PlistNode> readPlist(const std::string& relative) {
    pugi::xml_document doc;
    if (!doc.load_file(packPath(relative).c_str())) {
        return std::nullopt;
    }
    const pugi::xml_node plist = doc.child("plist");
    if (!plist || !plist.first_child()) {
        return std::nullopt;
    }
    return toNode(plist.first_child());
}

std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    // The added comma flushes a number that ends the text. Whole numbers only: "1.5" gives 1 and
    // 5.
    for (const char c : text + ",") {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        } else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

std::optional<std::pair<int, int>> pictureSize(const std::string& relative) {
    SDL_Surface* s = IMG_Load(packPath(relative).c_str());
    if (s == nullptr) {
        return std::nullopt;
    }
    const std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

const assetgen::PictureEntry* frameIn(const std::string& atlas, const std::string& frame) {
    for (const auto& a : manifest().atlases) {
        if (a.name != atlas) {
            continue;
        }
        for (const auto& f : a.frames) {
            if (f.name == frame) {
                return &f;
            }
        }
    }
    return nullptr;
}

}  // namespace packtest

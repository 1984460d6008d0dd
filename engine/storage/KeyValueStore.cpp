#include "engine/storage/KeyValueStore.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/trace/Trace.h"

namespace engine {

KeyValueStore::KeyValueStore(FileUtils& files, Trace& trace, Log& log)
    : files_(files), trace_(trace), log_(log) {}

KeyValueStore::~KeyValueStore() {
    // dirty_ is raised only by the setters, and they load first, so the map needs no loading here.
    if (!dirty_) {
        return;
    }
    try {
        write();
    } catch (...) {
        // Out of memory while closing: the unflushed values are lost, the process goes on.
    }
}

std::string KeyValueStore::filePath() const {
    return files_.writablePath() + kFileName;
}

void KeyValueStore::load() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    const std::string path = filePath();
    // A write killed before its rename leaves its new file behind; nothing will ever read it.
    files_.removeFile(path + FileUtils::kNewFileSuffix);
    if (!files_.exists(path)) {
        return;  // a first run: nothing stored yet
    }
    const FileRead read = files_.read(path, kMaxFileBytes);
    if (!read.data) {
        keepAside(path, read.problem);
        return;
    }
    const std::string& text = *read.data;
    rapidjson::Document doc;
    std::string problem;
    if (doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size()).HasParseError()) {
        // Iterative: a damaged file nested deep must not run the stack out.
        problem = std::string("is not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                  " at byte " + std::to_string(doc.GetErrorOffset()) + ")";
    } else if (!doc.IsObject()) {
        problem = "does not hold an object";
    }
    if (!problem.empty()) {
        log_.line("store: " + path + " " + problem + "; using defaults");
        return;
    }
    // By index: comparing rapidjson's member iterators is ambiguous under C++20 rules.
    const auto members = doc.MemberBegin();
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
        const auto& member = members[i];
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& v = member.value;
        if (v.IsBool()) {
            values_[key] = v.GetBool();
        } else if (v.IsInt()) {
            values_[key] = v.GetInt();
        } else if (v.IsString()) {
            values_[key] = std::string(v.GetString(), v.GetStringLength());
        }
        // Anything else was not written by this store; leave it out.
    }
}

void KeyValueStore::keepAside(const std::string& path, const std::string& problem) {
    // What cannot be read may still hold the child's settings (a disk error, a wrong owner): the
    // next flush must not write over it, so it moves to a name of its own, and the game plays on
    // defaults. Only when every such name is taken does it stay where it is.
    std::string kept;
    for (int i = 0; i < kAsideNames && kept.empty(); ++i) {
        const std::string aside = path + kAsideSuffix + (i == 0 ? "" : "-" + std::to_string(i));
        if (!files_.exists(aside) && ::rename(path.c_str(), aside.c_str()) == 0) {
            kept = aside;
        }
    }
    log_.line("store: " + path + " " + problem + "; " +
              (kept.empty() ? "left where it is" : "kept as " + kept) + "; using defaults");
}

int KeyValueStore::intValue(const std::string& key, int defaultValue) {
    load();
    const auto it = values_.find(key);
    // get_if gives null when the key holds another type, so a stored true reads as defaultValue
    // here, not as 1.
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

bool KeyValueStore::boolValue(const std::string& key, bool defaultValue) {
    load();
    const auto it = values_.find(key);
    const bool* v = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

std::string KeyValueStore::stringValue(const std::string& key, const std::string& defaultValue) {
    load();
    const auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

bool KeyValueStore::contains(const std::string& key) {
    load();
    return values_.contains(key);
}

void KeyValueStore::setInt(const std::string& key, int value) {
    load();
    // The entry takes the type of the new value: after setInt on a key that held a string,
    // stringValue returns its default.
    values_[key] = value;
    dirty_ = true;
    trace_.emit("store", {{"key", key}, {"value", value}});
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    load();
    values_[key] = value;
    dirty_ = true;
    trace_.emit("store", {{"key", key}, {"value", value}});
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    load();
    values_[key] = value;
    dirty_ = true;
    trace_.emit("store", {{"key", key}, {"value", value}});
}

bool KeyValueStore::flush() {
    // Without this, a flush before the first read would write an empty map over the stored
    // settings.
    load();
    trace_.emit("store", {{"op", "flush"}});
    // A failed write leaves dirty_ as it was, so unsaved changes get another try at the next flush
    // or in the destructor.
    if (!write()) {
        log_.line("store: cannot write " + filePath());
        return false;
    }
    return true;
}

bool KeyValueStore::write() {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The map iterates in key order, so equal contents give equal text whatever order the values
    // were set in.
    for (const auto& [key, value] : values_) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        if (const int* i = std::get_if<int>(&value)) {
            writer.Int(*i);
        } else if (const bool* b = std::get_if<bool>(&value)) {
            writer.Bool(*b);
        } else {
            const auto& s = std::get<std::string>(value);
            writer.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text.push_back('\n');
    if (!files_.writeFileAtomically(filePath(), text)) {
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine

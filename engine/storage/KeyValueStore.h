#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace engine {

class FileUtils;
class Log;
class Trace;

// The small settings store of the device: typed values by key, kept in "pantrio-store.json" in the
// writable folder. The file is read on first use; `flush` writes the whole store as a new file and
// renames it over the old one, so a crash never leaves half a file. A missing file is an empty
// store; a damaged one reads as empty too, with one log line. A file that cannot be read at all (a
// read error, a FIFO, a device, a folder, more than `kMaxFileBytes`) is moved aside to
// "pantrio-store.json.unreadable" (or "...unreadable-1" and on when taken), with one log line, and
// the store starts from defaults.
//
//   int child = store.intValue("childId", 0);
//   store.setInt("childId", 7);
//   store.setBool("particle_1", false);
//   store.flush();
//
// A value of another type than asked for reads as the default.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "pantrio-store.json";
    static constexpr const char* kAsideSuffix = ".unreadable";
    // A few keys of settings take some hundred bytes; a file far larger is not ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    KeyValueStore(FileUtils& files, Trace& trace, Log& log);
    // Writes unflushed changes (without trace or log: those may be gone already).
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    [[nodiscard]] int intValue(const std::string& key, int defaultValue = 0);
    [[nodiscard]] bool boolValue(const std::string& key, bool defaultValue = false);
    [[nodiscard]] std::string stringValue(const std::string& key, const std::string& defaultValue = "");
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);
    [[nodiscard]] bool contains(const std::string& key);

    // True when the file was written.
    bool flush();

    [[nodiscard]] std::string filePath() const;

private:
    using Value = std::variant<int, bool, std::string>;
    void load();
    void keepAside(const std::string& path, const std::string& problem);
    bool write();

    FileUtils& files_;
    Trace& trace_;
    Log& log_;
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    bool dirty_ = false;
    static constexpr int kAsideNames = 10;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Posts a name to whoever observes it. Observers are identified by an owner pointer so that an
// object can drop all of its observers in its destructor.
//
//   center.addObserver(this, "event_come_to_foreground", [this](Ref*) { reloadShaders(); });
//   center.post("event_come_to_foreground");
//   center.removeAllObservers(this);
//
// Observers added during a post are not called by that post; observers removed during a post are
// not called after their removal.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref*)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void addObserver(const void* owner, std::string name, Callback callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    void post(const std::string& name, Ref* object = nullptr);

    [[nodiscard]] std::size_t observerCount() const;

private:
    struct Observer;
    void removeWhere(const std::function<bool(const Observer&)>& match);
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine

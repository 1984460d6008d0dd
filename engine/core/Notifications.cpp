#include "engine/core/Notifications.h"

#include <algorithm>

namespace engine {

struct NotificationCenter::Observer {
    const void* owner;
    std::string name;
    Callback callback;
    bool removed = false;
};

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const void* owner, std::string name, Callback callback) {
    observers_.push_back(std::make_shared<Observer>(Observer{owner, std::move(name), std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    removeWhere([&](const Observer& o) { return o.owner == owner && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    removeWhere([&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::removeWhere(const std::function<bool(const Observer&)>& match) {
    // A callback may own the last reference to an object whose destructor removes its own
    // observers and so comes back here: the removed callbacks go only once the list is whole again.
    std::vector<std::shared_ptr<Observer>> gone;
    std::vector<std::shared_ptr<Observer>> kept;
    kept.reserve(observers_.size());
    for (auto& o : observers_) {
        if (match(*o)) {
            o->removed = true;  // a post in progress holds it still and must skip it
            gone.push_back(std::move(o));
        } else {
            kept.push_back(std::move(o));
        }
    }
    observers_ = std::move(kept);
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    // A snapshot, so that observers may add or remove observers (themselves included) while called.
    std::vector<std::shared_ptr<Observer>> targets;
    for (const auto& o : observers_) {
        if (o->name == name) {
            targets.push_back(o);
        }
    }
    for (const auto& o : targets) {
        if (!o->removed) {
            o->callback(object);
        }
    }
}

std::size_t NotificationCenter::observerCount() const {
    return observers_.size();
}

}  // namespace engine

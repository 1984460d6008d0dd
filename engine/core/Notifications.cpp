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
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->owner == owner && o->name == name) {
            o->removed = true;  // a post in progress holds it still and must skip it
            return true;
        }
        return false;
    });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->owner == owner) {
            o->removed = true;
            return true;
        }
        return false;
    });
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

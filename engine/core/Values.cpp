/*
 * Parses a text as a number, and keeps a list that owns one reference per entry, so an object
 * added twice is retained twice.
 */
#include "engine/core/Values.h"

#include <algorithm>
#include <charconv>

namespace engine {

int Text::intValue() const {
    // Like the C library's atoi: leading blanks, an optional sign, digits; anything else gives 0.
    const char* begin = value_.data();
    const char* end = begin + value_.size();
    while (begin != end && (*begin == ' ' || *begin == '\t')) {
        ++begin;
    }
    // from_chars accepts a minus sign but not a plus, so the plus is skipped here.
    if (begin != end && *begin == '+') {
        ++begin;
    }
    int result = 0;
    // "12ab" gives 12; without digits, or on overflow, result keeps its 0.
    std::from_chars(begin, end, result);
    return result;
}

RefArray::~RefArray() {
    removeAll();
}

void RefArray::add(Ref* object) {
    object->retain();
    objects_.push_back(object);
}

void RefArray::removeAt(std::size_t index) {
    Ref* object = objects_.at(index);
    // The entry goes before the release, which may run a destructor that looks at this list.
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    object->release();
}

void RefArray::removeObject(Ref* object) {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it != objects_.end()) {
        objects_.erase(it);
        object->release();
    }
}

void RefArray::removeAll() {
    // The list is already empty when the releases run, so destructors never meet a released entry.
    std::vector<Ref*> old;
    old.swap(objects_);
    for (Ref* object : old) {
        object->release();
    }
}

bool RefArray::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine

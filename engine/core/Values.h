#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A reference-counted text, for lists that the game shares between scenes.
class Text : public Ref {
public:
    static Text* create(std::string value) { return autoreleased(new Text(std::move(value))); }
    [[nodiscard]] const std::string& value() const { return value_; }
    [[nodiscard]] int intValue() const;

private:
    explicit Text(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

// A reference-counted integer (a boxed number handed to callbacks).
class Integer : public Ref {
public:
    static Integer* create(int value) { return autoreleased(new Integer(value)); }
    [[nodiscard]] int value() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

// An ordered list that retains what it holds.
class RefArray : public Ref {
public:
    static RefArray* create() { return autoreleased(new RefArray()); }
    ~RefArray() override;

    void add(Ref* object);
    void removeAt(std::size_t index);
    void removeObject(Ref* object);  // the first occurrence
    void removeAll();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t count() const { return objects_.size(); }
    [[nodiscard]] bool empty() const { return objects_.empty(); }
    [[nodiscard]] Ref* at(std::size_t index) const { return objects_.at(index); }
    template <class T>
    [[nodiscard]] T* atAs(std::size_t index) const {
        return dynamic_cast<T*>(at(index));
    }
    [[nodiscard]] auto begin() const { return objects_.begin(); }
    [[nodiscard]] auto end() const { return objects_.end(); }

private:
    RefArray() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine

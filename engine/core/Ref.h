#pragma once

#include <vector>

namespace engine {

// Base of every engine and game object that is shared by the node tree, actions and caches.
// A new object starts with one reference owned by its creator; `autorelease()` hands that reference
// to the current autorelease pool, which gives it back at the end of the frame.
//
//   Sprite* s = Sprite::create("a.png");  // autoreleased: lives until the pool drains
//   layer->addChild(s);                   // the parent's reference keeps it alive after that
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    [[nodiscard]] unsigned referenceCount() const { return references_; }

protected:
    Ref() = default;

private:
    unsigned references_ = 1;
};

// Holds the references of autoreleased objects until `drain()`. Pools nest: the newest one alive is
// the current one. The engine keeps one for the whole run and drains it after every frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return objects_.size(); }

    // The innermost live pool, or null when none exists.
    static AutoreleasePool* current();

private:
    std::vector<Ref*> objects_;
    AutoreleasePool* previous_ = nullptr;
};

// Runs `init` on a freshly made object; hands it out autoreleased when `init` succeeds, destroys it
// and returns null when it fails. This is the shape of every `create(...)`.
//
//   static Sprite* create(const std::string& file) {
//       return engine::autoreleased(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
//   }
template <class T, class Init>
T* autoreleased(T* object, Init&& init) {
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace engine

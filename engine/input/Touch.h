#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

// One finger on the screen, in design points (world coordinates, origin bottom left).
class Touch : public Ref {
public:
    Touch(int id, Point start) : id_(id), start_(start), previous_(start), location_(start) {}

    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] Point location() const { return location_; }
    [[nodiscard]] Point previousLocation() const { return previous_; }
    [[nodiscard]] Point startLocation() const { return start_; }

    // The dispatcher moves the touch as the finger moves.
    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Point start_;
    Point previous_;
    Point location_;
};

}  // namespace engine

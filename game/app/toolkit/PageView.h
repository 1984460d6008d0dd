#pragma once

#include <string>

namespace pantrio {

// A scene's analytics page view, as a member of its layer: begun in the set-up, ended when the layer
// is destroyed.
//
//   PageView page_;
//   page_.begin("TQMainLayer");  // in init()
class PageView {
public:
    PageView() = default;
    ~PageView();
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    // Sends the page view's begin; a second begin first ends the page that was open.
    void begin(std::string name);
    // Sends the end now (once); the destructor then sends nothing.
    void end();
    [[nodiscard]] bool isOpen() const { return !name_.empty(); }

private:
    std::string name_;
};

}  // namespace pantrio

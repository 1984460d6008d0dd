#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Values.h"

namespace pantrio {

// The little state that counters keep between two visits during one game run (never stored on the
// device): the kinds left out at the vegetable and the fruit counter, the desserts on sale at the
// last dessert visit, the two goods sold out at the last toy or clothes visit, and the first-visit
// flags of the vegetable and fruit counter. The application object derives from it; a counter reaches
// it here, without knowing the application.
//
//   if (VisitState* state = VisitState::shared()) {
//       state->setShortToyOneTag(3);
//   }
class VisitState {
public:
    virtual ~VisitState();
    VisitState(const VisitState&) = delete;
    VisitState& operator=(const VisitState&) = delete;

    // The running game's state (the application object's), or null before the game is made.
    [[nodiscard]] static VisitState* shared();

    void setfristVscenejudage(bool first) { fristVscene_ = first; }
    [[nodiscard]] bool getfristVscenejudage() const { return fristVscene_; }
    void setfristFscenejudage(bool first) { fristFscene_ = first; }
    [[nodiscard]] bool getfristFscenejudage() const { return fristFscene_; }

    // The setters empty the held list and append the given texts in order; the held list object
    // itself is never replaced. A null list empties it.
    void setVegetable(const engine::RefArray* list) { refill(*vegetable_, list); }
    [[nodiscard]] engine::RefArray* getVegetable() const { return vegetable_.get(); }
    void setFruits(const engine::RefArray* list) { refill(*fruits_, list); }
    [[nodiscard]] engine::RefArray* getFruits() const { return fruits_.get(); }
    void setFood(const engine::RefArray* list) { refill(*food_, list); }
    [[nodiscard]] engine::RefArray* getFood() const { return food_.get(); }

    void setShortToyOneTag(int tag) { shortToyOneTag_ = tag; }
    [[nodiscard]] int getShortToyOneTag() const { return shortToyOneTag_; }
    void setShortToyTwoTag(int tag) { shortToyTwoTag_ = tag; }
    [[nodiscard]] int getShortToyTwoTag() const { return shortToyTwoTag_; }

protected:
    VisitState();

private:
    static void refill(engine::RefArray& held, const engine::RefArray* list);

    engine::Ptr<engine::RefArray> food_;
    bool fristVscene_ = true;
    bool fristFscene_ = true;
    engine::Ptr<engine::RefArray> vegetable_;
    engine::Ptr<engine::RefArray> fruits_;
    int shortToyOneTag_ = -1;
    int shortToyTwoTag_ = -1;
};

}  // namespace pantrio

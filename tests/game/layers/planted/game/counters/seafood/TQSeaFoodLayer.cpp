// Planted: one counter reaching into another.
#include "game/counters/desserts/BuyDessertsLayer.h"
// Allowed: the road back to the chooser.
#include "game/scenes/NewChooseLayer.h"

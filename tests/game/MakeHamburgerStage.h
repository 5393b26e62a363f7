#pragma once
// The burger stations' stage, by its older name: the game stage (GameStage.h), whose finger can
// carry an item by a point away from its centre, so drops by the item's centre and drops by
// the finger come apart, and whose sound goes through SDL's dummy driver, so loops are counted.
#include "GameStage.h"

namespace burger {
class StationStage : public stage::GameStage {};
}  // namespace burger

#pragma once
// The shell tests' stage, by its older names: the game stage (GameStage.h).
#include "GameStage.h"

namespace shelltest {
using stage::PlainScene;
class Stage : public stage::GameStage {};
}  // namespace shelltest

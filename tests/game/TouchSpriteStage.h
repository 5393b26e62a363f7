#pragma once
// The touch-sprite tests' stage, by its older include name: the game stage (GameStage.h).
#include "GameStage.h"

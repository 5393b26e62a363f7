#pragma once
// Every engine action in one include.
#include "actions/Action.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"

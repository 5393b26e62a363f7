#pragma once
// Every engine action in one include: the bases (Action.h), the instant ones
// (ActionInstant.h), the timed ones and compositions (ActionInterval.h) and the manager
// that steps them (ActionManager.h). Frame animation lives with sprites (nodes/Animation.h).
//
//     #include "actions/Actions.h"
//     node->runAction(lark::Sequence::create({lark::DelayTime::create(1), lark::Hide::create()}));
#include "actions/Action.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"

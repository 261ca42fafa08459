#pragma once
// Tables of this scene name its nodes through small accessors, so that a row can name a member
// or one entry of a member array alike: SB(Wire[2]) is the scene's Wire[2].
#include "levels/school_boy/School_Boy_View.h"

namespace sbref {
using NodeOf = eng::Node* (*)(School_Boy_View&);
}  // namespace sbref

#define SB(member) (+[](School_Boy_View& v) -> eng::Node* { return v.member; })

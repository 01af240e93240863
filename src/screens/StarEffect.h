// StarEffect: a marker with no fields and no behaviour; what counts is that an object carries it.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class StarEffect : public Component {};

}  // namespace mw

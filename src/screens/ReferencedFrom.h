// ReferencedFrom: a marker with no fields and no behaviour; what counts is that an object carries it.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class ReferencedFrom : public Component {};

}  // namespace mw

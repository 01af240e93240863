// AttributionConfig: the attribution service's app token, a setting that the scene fills in from
// the settings file. The game itself never reads it; the scene starts the service with it.
#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace mw {

class AttributionConfig : public Behaviour {
public:
    std::string appToken;
};

}  // namespace mw

// The confirmation panel that the restart button shows in endless mode: on or off, nothing more.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class PopupConfirm : public Behaviour {
public:
    void Show();
    void Hide();
    void OnButtonYes() { Hide(); }
};

}  // namespace mw

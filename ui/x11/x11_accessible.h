#pragma once

#include "ui/linux/accessible/accessibility.h"
#include "ui/x11/x11_connection.h"
#include "ui/x11/x11_form.h"
#include "ui/x11/x11_xlib.h"

namespace veskaro::x11 {

// The form as assistive technologies see it. Its places are asked of the X
// server: they follow moves and are device pixels on the screen.
class AccessibleForm final : public accessible::AccessibleWindow {
 public:
  AccessibleForm(const Connection& connection, const Form& form)
      : connection_(connection), form_(form) {}

  ControlId focused() const override { return form_.focused(); }
  bool active() const override { return form_.active(); }
  bool Extents(ControlId id, VeskaroAccessibleBox& box) const override;

 private:
  const Connection& connection_;
  const Form& form_;
};

// Hands the key to the assistive technologies before the program acts on
// it; true when one of them consumed it. Forged keys reach nobody.
bool KeyConsumedBy(accessible::Accessibility& accessibility, XKeyEvent& event);

}  // namespace veskaro::x11

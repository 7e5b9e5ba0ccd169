/*
 * Selects substructure notifications on the root at construction; each Mapped call syncs, drains
 * every queued event and keeps the map notices for the root's children.
 */
#include "tests/support/map_watch.h"

namespace veskaro::e2e {

MapWatch::MapWatch(const XDisplay& display) : display_(display) {
  XSelectInput(display.get(), display.root(), SubstructureNotifyMask);
  display.Sync();
}

const std::vector<Window>& MapWatch::Mapped() {
  display_.Sync();
  while (XPending(display_.get()) > 0) {
    XEvent event;
    XNextEvent(display_.get(), &event);
    if (event.type == MapNotify && event.xmap.event == display_.root()) {
      mapped_.push_back(event.xmap.window);
    }
  }
  return mapped_;
}

}  // namespace veskaro::e2e

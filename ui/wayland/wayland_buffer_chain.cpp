/*
 * Puts BufferSlots' policy onto real shared-memory buffers: Renew makes them, Attach paints the
 * chosen one with what it lacks and sends it with the damage, and GiveBack discards spare memory
 * at idle.
 */
#include "ui/wayland/wayland_buffer_chain.h"

#include <utility>

namespace veskaro::wayland {

bool BufferChain::Renew(const Rect& size) {
  // Built in a local array first, so a failed creation leaves the old buffers and slots untouched.
  std::array<std::unique_ptr<ShmBuffer>, BufferSlots::kCount> buffers;
  for (int i = 0; i < BufferSlots::kCount; ++i) {
    buffers[i] = ShmBuffer::Create(shm_, size.width, size.height);
    if (!buffers[i]) return false;
    // Each release callback names its slot by index, which frees that slot for Next.
    buffers[i]->OnRelease([this, i] { slots_.Released(i); });
  }
  buffers_ = std::move(buffers);
  slots_.Renewed(size);
  return true;
}

bool BufferChain::Attach(wl_surface* surface, std::int64_t now, const Fill& fill) {
  if (!slots_.pending()) return false;
  const std::optional<int> next = slots_.Next();
  if (!next) return false;
  ShmBuffer& buffer = *buffers_[*next];
  // Only the slot's stale box is repainted; a new or discarded buffer lacks all of it, so it is
  // painted whole.
  if (const auto& stale = slots_.Stale(*next)) fill(buffer.surface(), *stale);
  const Rect box = slots_.Sent(*next, now);
  wl_surface_attach(surface, buffer.buffer(), 0, 0);
  // Quirk: damage in buffer pixels needs version 4; before it, surface
  // pixels, the same at scale 1.
  if (wl_surface_get_version(surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface, box.left, box.top, box.width, box.height);
  } else {
    wl_surface_damage(surface, box.left, box.top, box.width, box.height);
  }
  return true;
}

cairo_surface_t* BufferChain::last() const noexcept {
  const std::optional<int> last = slots_.last();
  return last ? buffers_[*last]->surface() : nullptr;
}

void BufferChain::GiveBack() noexcept {
  for (int i = 0; i < BufferSlots::kCount; ++i) {
    // Only a spare buffer whose Discard succeeds is marked discarded; IdleDone follows even when
    // none did.
    if (slots_.Spare(i) && buffers_[i]->Discard()) slots_.Discarded(i);
  }
  slots_.IdleDone();
}

}  // namespace veskaro::wayland

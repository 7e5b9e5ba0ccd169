#include "ui/wayland/wayland_fatal_box.h"

#include <linux/input-event-codes.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "recorder/geometry.h"
#include "ui/drawn/fatal_box.h"
#include "ui/drawn/push_button.h"
#include "ui/drawn/shades.h"
#include "ui/wayland/wayland_font.h"
#include "ui/wayland/wayland_frame.h"
#include "ui/wayland/wayland_painter.h"
#include "ui/wayland/wayland_pointer_shapes.h"
#include "ui/wayland/wayland_surface_scale.h"
#include "ui/window_look.h"

namespace veskaro::wayland {

namespace {

constexpr std::string_view kAppId = "veskaro";

drawn::FatalBox LaidOut(cairo_font_face_t* font, double pixels, const Scale& scale,
                        int bufferScale, std::string_view text) {
  // Text is measured on a scratch picture, before the box's own exists.
  const Owned<cairo_surface_t> scratch(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  const Painter measure(scratch.get(), {0, 0, 1, 1}, font, pixels);
  std::vector<std::string> lines = drawn::SplitLines(text);
  const drawn::FatalBoxLayout layout =
      drawn::LayOutFatalBox(scale, lines, measure, bufferScale);
  return drawn::FatalBox(layout, std::move(lines));
}

// The box's window and its OK button, taking the seat's input while it runs;
// its own bar where the compositor draws none, as the main window's.
class BoxWindow final : public InputSink, public EventSink {
 public:
  BoxWindow(const Connection& connection, std::unique_ptr<Toplevel> window, int scale,
            std::string_view caption, drawn::FatalBox box, cairo_font_face_t* font,
            double textPixels, EventSink& behind)
      : connection_(connection),
        seat_(connection.input()),
        shapes_(connection),
        scale_(scale),
        caption_(caption),
        window_(std::move(window)),
        box_(std::move(box)),
        ok_(box_.layout().ok.width, box_.layout().ok.height, "OK", false),
        font_(font),
        textPixels_(textPixels),
        behind_(behind) {
    const Rect whole{0, 0, box_.layout().width, box_.layout().height};
    Painter painter(window_->scene(), whole, font_, textPixels_);
    painter.FillRect(drawn::shade::kFace, whole);
    box_.Paint(painter);
    window_->Changed(whole);
    ok_.ShowFocus(true);
    PaintOk();
    shapes_.SetScales({Scale::FromDpi(Scale::kBaseDpi * scale_), Scale{}});
    seat_.Attach(window_->surface(), this);
    window_->OnFrameWanted([this](bool wanted) { ShowFrame(wanted); });
    window_->Map();
  }
  ~BoxWindow() { seat_.Attach(nullptr, nullptr); }
  BoxWindow(const BoxWindow&) = delete;
  BoxWindow& operator=(const BoxWindow&) = delete;

  // InputSink
  // The arrow over the whole box, not what the bar or the compositor left.
  void PointerEntered() override { shapes_.Forget(); }
  void PointerAt(wl_fixed_t x, wl_fixed_t y) override {
    shapes_.Show(seat_, PointerShape::Arrow);
    pointer_ = Point{(x * scale_) >> 8, (y * scale_) >> 8};
    if (held_) Apply(ok_.OnPointerCrossing(OnOk()));
  }
  void PointerLeft() override {
    pointer_.reset();
    if (held_) Apply(ok_.OnPointerCrossing(false));
  }
  void PointerButton(std::uint32_t button, bool pressed, std::uint32_t) override {
    if (button != BTN_LEFT || !pointer_) return;
    const Rect& ok = box_.layout().ok;
    const int x = pointer_->x - ok.left, y = pointer_->y - ok.top;
    if (pressed && OnOk()) {
      held_ = true;
      Apply(ok_.OnPress(x, y));
    } else if (!pressed && held_) {
      held_ = false;
      Apply(ok_.OnRelease(x, y));
    }
  }
  // A press that its device cannot release dismisses nothing.
  void PointerCancelled() override {
    if (!held_) return;
    held_ = false;
    Apply(ok_.OnRelease(-1, -1));
  }
  void PointerWheel() override {}
  void KeyPressed(const KeyInput& key) override { box_.OnKey(key.key); }
  void KeyReleased(const KeyInput&) override {}
  void KeyboardFocus(bool focused) override {
    active_ = focused;
    if (frame_) frame_->SetActive(focused);
  }

  // EventSink
  void Tick() override {}
  bool Finished() const override { return box_.dismissed(); }
  void Show() override {
    if (window_->closeRequested()) box_.OnCloseRequest();
    behind_.Show();
    window_->Present();
    if (frame_) frame_->Present();
  }
  [[noreturn]] void Lost() override {
    behind_.Lost();
    std::abort();  // unreachable: the compiler cannot see through the call
  }

 private:
  // Its close box dismisses the box as the compositor's close does.
  void ShowFrame(bool wanted) {
    frame_.reset();
    if (wanted) {
      frame_ =
          Frame::Create(connection_, *window_, shapes_, box_.layout().width / scale_,
                        caption_, {Scale::FromDpi(Scale::kBaseDpi * scale_), Scale{}},
                        [this] { box_.OnCloseRequest(); });
    }
    if (frame_) frame_->SetActive(active_);
    window_->SetFrameTop(frame_ ? Frame::kHeight : 0);
  }
  bool OnOk() const {
    if (!pointer_) return false;
    const Rect& r = box_.layout().ok;
    return pointer_->x >= r.left && pointer_->y >= r.top && pointer_->x < r.right() &&
           pointer_->y < r.bottom();
  }
  void Apply(drawn::ButtonChange change) {
    if (change.repaint) PaintOk();
    if (change.clicked) box_.OnOkClicked();
  }
  void PaintOk() {
    Painter painter(window_->scene(), box_.layout().ok, font_, textPixels_);
    ok_.Paint(painter);
    window_->Changed(box_.layout().ok);
  }

  const Connection& connection_;
  Seat& seat_;
  PointerShapes shapes_;
  const int scale_;
  const std::string_view caption_;
  std::unique_ptr<Toplevel> window_;
  drawn::FatalBox box_;
  drawn::PushButton ok_;
  cairo_font_face_t* font_;
  const double textPixels_;
  EventSink& behind_;
  std::optional<Point> pointer_;  // the box's device pixel under it
  bool held_ = false;
  bool active_ = false;
  // After the window: gone before it, whose surface its own hangs from.
  std::unique_ptr<Frame> frame_;
};

}  // namespace

void RunFatalBox(const Connection& connection, Toplevel* parent, const Scale& textScale,
                 std::string_view caption, std::string_view text, EventSink& behind) {
  // Whole device pixels at the scale: text crisp, and a buffer the scale divides.
  // The integer at or above a fractional scale: the box has no viewport of
  // its own size, and the compositor shrinks it.
  const int scale = parent != nullptr ? CeilingScale(parent->WantedScale())
                                      : connection.outputs().LargestScale();
  // The text factor grows what the box shows, in whole device pixels that
  // the buffer's scale divides; its bar keeps its height.
  const Scale shown =
      WindowScales{Scale::FromDpi(Scale::kBaseDpi * scale), textScale}.total();
  const double pixels = kTextPixels * shown.factor();
  const Owned<cairo_font_face_t> font =
      OpenFontFor(std::string(text) + std::string(caption) + "OK", pixels);
  drawn::FatalBox box = LaidOut(font.get(), pixels, shown, scale, text);
  const Rect size{0, 0, box.layout().width / scale, box.layout().height / scale};
  auto window = Toplevel::Create(connection, size, caption, kAppId,
                                 {Scale::FromDpi(Scale::kBaseDpi * scale), Scale{}});
  if (!window) return;
  if (parent != nullptr) window->SetParent(*parent);
  BoxWindow boxWindow(connection, std::move(window), scale, caption, std::move(box),
                      font.get(), pixels, behind);
  TickSchedule never;
  RunEvents(connection, never, boxWindow);
}

}  // namespace veskaro::wayland

#pragma once

#include <gst/gst.h>

#include <filesystem>
#include <string>

#include "tests/support/image.h"

namespace veskaro::e2e {

// The frames of a video stream on a PipeWire daemon of the test's own, read
// through GStreamer's pipewiresrc as a client would read a screen cast.
// With no session manager to link the two, pw-link joins the stream's
// output port to the reader's.
class PipewireCapture {
 public:
  // From the port named `output` (such as "mutter:out_0") on the daemon
  // whose socket is `socket`; returns once the first frame has come.
  PipewireCapture(const std::filesystem::path& socket, const std::string& output);
  ~PipewireCapture();
  PipewireCapture(const PipewireCapture&) = delete;
  PipewireCapture& operator=(const PipewireCapture&) = delete;

  // The latest frame the stream sent: the stream sends one whenever the
  // screen changes.
  Image Latest();
  // Whether a frame came since the one Latest() last read.
  bool Fresh() const;

 private:
  void Link(const std::filesystem::path& socket, const std::string& output) const;
  // What the pipeline reported going wrong, if anything.
  std::string Trouble() const;

  int connection_ = -1;
  GstElement* pipeline_ = nullptr;
  GstElement* sink_ = nullptr;
  // The frame last read, held so that a new one is told apart from it, and
  // its pixels: a test that polls reads each frame once.
  GstSample* read_ = nullptr;
  Image pixels_{{}, {}};
};

}  // namespace veskaro::e2e

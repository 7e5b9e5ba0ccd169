/*
 * Reads frames of a PipeWire video stream through GStreamer. The constructor connects to the
 * daemon's socket and builds a pipewiresrc-to-fakesink pipeline on that connection. It starts the
 * pipeline on another thread while pw-link joins the given output to the reader's port, then waits
 * for a first sample. Latest turns the sink's last sample from BGRx into an Image and keeps both
 * the sample (read_) and the pixels. It therefore skips work when the buffer is unchanged, and
 * Fresh tells whether a newer buffer has arrived since.
 */
#include "tests/e2e/wayland/pipewire_capture.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/wait.h"

namespace veskaro::e2e {

namespace {

// The reader's node, as pw-link names its port.
constexpr const char* kNode = "veskaro-capture";

// A connection to the daemon's socket, which pipewiresrc takes in place of
// the runtime folder it would look in.
int Connect(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // strcpy also writes the terminating NUL, so the path must be strictly shorter than sun_path.
  if (socket.native().size() >= sizeof address.sun_path) {
    throw std::runtime_error("PipeWire's socket path is too long: " + socket.string());
  }
  std::strcpy(address.sun_path, socket.c_str());
  // With CLOEXEC, the pw-link children started later do not inherit the connection.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot connect to PipeWire at " + socket.string());
  }
  return fd;
}

struct SampleUnref {
  // Used as a unique_ptr deleter, so each sample got from "last-sample" is unreferenced on every
  // path out.
  void operator()(GstSample* s) const noexcept { gst_sample_unref(s); }
};

}  // namespace

PipewireCapture::PipewireCapture(const std::filesystem::path& socket,
                                 const std::string& output) {
  gst_init(nullptr, nullptr);
  connection_ = Connect(socket);
  // Every frame copied out of the stream's buffers, which go back to the
  // compositor at once, and taken as it comes: any conversion on the way
  // would let frames queue up behind it, and the latest would be old.
  GError* error = nullptr;
  // enable-last-sample keeps the newest frame readable from the sink; sync=false takes each frame
  // on arrival instead of waiting for its timestamp.
  pipeline_ = gst_parse_launch((std::string("pipewiresrc name=source always-copy=true "
                                            "stream-properties=\"props,node.name=") +
                                kNode +
                                "\" ! video/x-raw,format=BGRx ! "
                                "fakesink name=sink enable-last-sample=true sync=false")
                                   .c_str(),
                               &error);
  if (pipeline_ == nullptr) {
    const std::string why = error != nullptr ? error->message : "no reason given";
    if (error != nullptr) g_error_free(error);
    close(connection_);
    throw std::runtime_error("no GStreamer pipeline (gstreamer1.0-pipewire?): " + why);
  }
  // An error can be set even when a pipeline was returned, so it is freed here too.
  if (error != nullptr) g_error_free(error);
  GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline_), "source");
  // pipewiresrc uses this descriptor; it stays owned here and is closed in the destructor or on
  // failure.
  g_object_set(source, "fd", connection_, nullptr);
  gst_object_unref(source);
  // The reference to the sink from gst_bin_get_by_name is kept until teardown.
  sink_ = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
  try {
    // pipewiresrc waits in the state change for a format, which comes
    // only once its port is linked.
    auto started = std::async(std::launch::async, [this] {
      return gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    });
    try {
      Link(socket, output);
    } catch (...) {
      // The state change is waited for before rethrowing, so the thread no longer touches
      // pipeline_ when the outer handler sets it to NULL and unrefs it.
      started.wait();
      throw;
    }
    // Only outright failure is rejected; other results of the state change go on to the wait for a
    // frame.
    if (started.get() == GST_STATE_CHANGE_FAILURE) {
      throw std::runtime_error("the capture pipeline does not start: " + Trouble());
    }
    if (!WaitUntil([&] {
          GstSample* sample = nullptr;
          g_object_get(sink_, "last-sample", &sample, nullptr);
          if (sample == nullptr) return false;
          gst_sample_unref(sample);
          return true;
        })) {
      throw std::runtime_error("the stream sent no frame: " + Trouble());
    }
  } catch (...) {
    // Cleanup mirrors the destructor; read_ is still null here, so it has no sample to drop.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(sink_);
    gst_object_unref(pipeline_);
    close(connection_);
    throw;
  }
}

PipewireCapture::~PipewireCapture() {
  if (read_ != nullptr) gst_sample_unref(read_);
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(sink_);
  gst_object_unref(pipeline_);
  close(connection_);
}

// The reader's port shows up once its stream has connected: until then
// pw-link fails.
void PipewireCapture::Link(const std::filesystem::path& socket,
                           const std::string& output) const {
  Launch launch;
  launch.argv = {VESKARO_E2E_PW_LINK, output, std::string(kNode) + ":in_0"};
  // The socket path is split for pw-link, e.g. /run/x/pipewire-0 gives directory /run/x and remote
  // pipewire-0.
  launch.environment = {{"PIPEWIRE_RUNTIME_DIR", socket.parent_path().string()},
                        {"PIPEWIRE_REMOTE", socket.filename().string()}};
  int status = -1;
  if (!WaitUntil([&] {
        // A fresh pw-link is run on each try and given kPatience to end. If it does not end,
        // status stays -1 for the error text.
        ChildProcess link(launch);
        const auto ended = link.Wait(kPatience);
        status = ended ? *ended : -1;
        // Success is a normal exit with status 0; any other ending retries.
        return ended && WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0;
      })) {
    throw std::runtime_error("pw-link could not join " + output + " to the capture (" +
                             std::to_string(status) + "): " + Trouble());
  }
}

std::string PipewireCapture::Trouble() const {
  GstBus* bus = gst_element_get_bus(pipeline_);
  std::string text;
  // Only error messages are popped, draining them, and they are joined as "first; second; ".
  while (GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
    GError* error = nullptr;
    gst_message_parse_error(m, &error, nullptr);
    if (error != nullptr) {
      text += error->message;
      text += "; ";
      g_error_free(error);
    }
    gst_message_unref(m);
  }
  gst_object_unref(bus);
  return text.empty() ? "nothing reported" : text;
}

bool PipewireCapture::Fresh() const {
  GstSample* raw = nullptr;
  g_object_get(sink_, "last-sample", &raw, nullptr);
  if (raw == nullptr) return false;
  const std::unique_ptr<GstSample, SampleUnref> sample(raw);
  // A different buffer means a newer frame; with always-copy, each frame arrives in its own
  // buffer.
  return read_ == nullptr || gst_sample_get_buffer(read_) != gst_sample_get_buffer(raw);
}

Image PipewireCapture::Latest() {
  GstSample* raw = nullptr;
  g_object_get(sink_, "last-sample", &raw, nullptr);
  if (raw == nullptr) throw std::runtime_error("no frame from the stream");
  std::unique_ptr<GstSample, SampleUnref> sample(raw);
  // If the buffer is the one already read, the cached Image is returned without converting again.
  if (read_ != nullptr && gst_sample_get_buffer(read_) == gst_sample_get_buffer(raw)) {
    return pixels_;
  }
  const GstStructure* format = gst_caps_get_structure(gst_sample_get_caps(raw), 0);
  int width = 0, height = 0;
  gst_structure_get_int(format, "width", &width);
  gst_structure_get_int(format, "height", &height);
  GstMapInfo map;
  GstBuffer* buffer = gst_sample_get_buffer(raw);
  if (width <= 0 || height <= 0 || !gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    throw std::runtime_error("the stream's frame cannot be read");
  }
  // BGRx is 4 bytes per pixel, read as packed rows; e.g. 1024 × 768 needs 3,145,728 bytes.
  const std::size_t size = std::size_t{4} * width * height;
  if (map.size < size) {
    gst_buffer_unmap(buffer, &map);
    throw std::runtime_error("the stream's frame is cut short");
  }
  std::vector<Rgb> pixels;
  pixels.reserve(size / 4);
  for (std::size_t i = 0; i < size; i += 4) {
    // In BGRx, byte 2 is red, byte 1 green and byte 0 blue, and byte 3 is skipped.
    pixels.push_back({map.data[i + 2], map.data[i + 1], map.data[i]});
  }
  gst_buffer_unmap(buffer, &map);
  if (read_ != nullptr) gst_sample_unref(read_);
  // The new sample's reference moves into read_, replacing the one dropped above.
  read_ = sample.release();
  pixels_ = Image({0, 0, width, height}, std::move(pixels));
  return pixels_;
}

}  // namespace veskaro::e2e

/*
 * Reads one pixel of a sway session by running grim on a one-by-one region and parsing the binary
 * PPM it writes into a private temporary folder. The constructor fixes grim's command line and
 * environment once; each Read runs a fresh grim, and WaitFor repeats Read back to back until the
 * colour matches.
 */
#include "sway_pixel.h"

#include <sys/wait.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "clock.h"
#include "tests/support/file_text.h"
#include "tests/support/wait.h"

namespace veskaro::bench {

SwayPixel::SwayPixel(const e2e::SwaySession& sway, e2e::Point at) {
  grim_.argv = {VESKARO_E2E_GRIM,
                "-g",
                std::to_string(at.x) + "," + std::to_string(at.y) + " 1x1",
                "-t",
                "ppm",
                (folder_.path() / "pixel.ppm").string()};
  grim_.environment = sway.ClientEnvironment();
}

e2e::Rgb SwayPixel::Read() const {
  // Every look is a new process, and a failed or overdue run throws instead of returning a colour.
  e2e::ChildProcess grim(grim_);
  const std::optional<int> status = grim.Wait(e2e::kPatience);
  if (!status || *status != 0) throw std::runtime_error("grim read no pixel");
  // P6, width, height, 255, one white-space character, then RGB.
  std::istringstream in(e2e::FileText(folder_.path() / "pixel.ppm"));
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // The single white-space character after the maximum is skipped, so the next three bytes are the
  // pixel's red, green and blue.
  in.get();
  char rgb[3];
  if (magic != "P6" || width != 1 || height != 1 || !in.read(rgb, 3)) {
    throw std::runtime_error("grim gave no picture of one pixel");
  }
  return {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
          static_cast<std::uint8_t>(rgb[2])};
}

std::optional<double> SwayPixel::WaitFor(e2e::Rgb colour, double deadlineMs) const {
  // Looks follow each other with no pause; the moment returned is taken after the matching look
  // finished, so it is late by up to one grim run.
  while (NowMs() < deadlineMs) {
    if (Read() == colour) return NowMs();
  }
  return std::nullopt;
}

}  // namespace veskaro::bench

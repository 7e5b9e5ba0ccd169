#pragma once

#include <string>

#include "ui/linux/dbus/dbus_wire.h"

// The authentication that opens a connection to a bus, EXTERNAL by the
// process's user, as bytes: no socket here.
namespace veskaro::dbus {

// The nul byte, AUTH EXTERNAL with `uid` and BEGIN at once: the calls may
// follow at once too, so that the first answer costs one round trip. A
// refusal closes the connection, and what followed is never read.
std::string Greeting(unsigned uid);

enum class Acceptance { Waiting, Accepted, Refused };
// Takes the server's answer line (OK and its id, or a refusal) off the
// front of `in`; Waiting while the line is incomplete, Refused too when it
// grows beyond any answer's length.
Acceptance TakeAcceptance(Bytes& in);

}  // namespace veskaro::dbus

// The D-Bus core the settings portal and the accessibility status share:
// the authentication as bytes, and the bus's socket found from its
// address, connected and spoken over.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/linux/dbus/dbus_auth.h"
#include "ui/linux/dbus/dbus_socket.h"
#include "ui/posix/posix_clock.h"

namespace veskaro::dbus {
namespace {

Bytes BytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(DbusAuthTest, TheGreetingAuthenticatesTheUserAndBeginsAtOnce) {
  // The uid's decimal digits go out hex-encoded as ASCII, and BEGIN follows at once without
  // waiting for the answer: 1000 is '1','0','0','0', which is 31 30 30 30.
  EXPECT_EQ(Greeting(1000), std::string(1, '\0') + "AUTH EXTERNAL 31303030\r\nBEGIN\r\n");
  EXPECT_EQ(Greeting(0), std::string(1, '\0') + "AUTH EXTERNAL 30\r\nBEGIN\r\n");
}

struct AcceptanceCase {
  const char* name;
  std::string in;
  Acceptance expected;
  std::string left;  // what stays for the messages
};

// The server's line is taken off the input with its CRLF, so a message sent right behind it stays;
// an unfinished line stays while Waiting; a 513-byte line with no end is refused yet left in
// place.
const AcceptanceCase kAcceptanceCases[] = {
    {"Ok", "OK 0123456789abcdef\r\n", Acceptance::Accepted, ""},
    {"OkWithAMessageBehind", "OK 01\r\nl\x02", Acceptance::Accepted, "l\x02"},
    {"Rejected", "REJECTED EXTERNAL\r\n", Acceptance::Refused, ""},
    {"Error", "ERROR\r\n", Acceptance::Refused, ""},
    {"OkWithoutItsSpace", "OKAY\r\n", Acceptance::Refused, ""},
    {"HalfALine", "OK 0123", Acceptance::Waiting, "OK 0123"},
    {"NothingYet", "", Acceptance::Waiting, ""},
    {"ALineLongerThanAnyAnswer", std::string(513, 'O'), Acceptance::Refused,
     std::string(513, 'O')},
};

class DbusAcceptanceTest : public ::testing::TestWithParam<AcceptanceCase> {};

TEST_P(DbusAcceptanceTest, TakesTheServersLineOnly) {
  Bytes in = BytesOf(GetParam().in);
  EXPECT_EQ(TakeAcceptance(in), GetParam().expected);
  EXPECT_EQ(in, BytesOf(GetParam().left));
}

INSTANTIATE_TEST_SUITE_P(Lines, DbusAcceptanceTest, ::testing::ValuesIn(kAcceptanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A listening socket of the test's own, at a path or in the abstract
// namespace.
class Listener {
 public:
  explicit Listener(bool abstract) {
    // The process id in the name keeps test processes running side by side from taking the same
    // socket.
    name_ = "veskaro-dbus-test-" + std::to_string(getpid());
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un place{};
    place.sun_family = AF_UNIX;
    socklen_t size = sizeof place;
    if (abstract) {
      // The zero-initialised sun_path keeps its first byte 0, which marks an abstract name; the
      // length covers that byte and the name only, with no terminator.
      std::memcpy(place.sun_path + 1, name_.data(), name_.size());
      size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
    } else {
      name_ = ::testing::TempDir() + name_;
      // Removes a socket file left by an earlier run, which would make bind fail.
      unlink(name_.c_str());
      std::memcpy(place.sun_path, name_.data(), name_.size());
    }
    abstract_ = abstract;
    EXPECT_EQ(bind(fd_, reinterpret_cast<const sockaddr*>(&place), size), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
  }
  ~Listener() {
    if (peer_ >= 0) close(peer_);
    close(fd_);
    // An abstract name goes with the socket, so only a path needs removing.
    if (!abstract_) unlink(name_.c_str());
  }
  std::string Address() const {
    return std::string(abstract_ ? "unix:abstract=" : "unix:path=") + name_;
  }
  // The connection the program made, once it has come.
  int Peer() {
    // Accepts on the first call and keeps the descriptor; accept4 blocks until the program has
    // connected.
    if (peer_ < 0) peer_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return peer_;
  }

 private:
  int fd_ = -1, peer_ = -1;
  std::string name_;
  bool abstract_ = false;
};

struct AddressCase {
  const char* name;
  std::string address;  // "@" stands for the listener's
  bool abstract = false;
  bool connects;
};

// A usable entry is a unix one; tcp entries are passed over, and the 200-character path cannot fit
// in sun_path's 108 bytes.
const AddressCase kAddressCases[] = {
    {"Path", "@", false, true},
    {"Abstract", "@", true, true},
    {"PathWithAGuid", "@,guid=0123456789abcdef", false, true},
    {"AfterAnEntryOfAnotherKind", "tcp:host=localhost,port=1;@", false, true},
    {"Nothing", "", false, false},
    {"OnlyAnotherKind", "tcp:host=localhost,port=1", false, false},
    {"AnEmptyPath", "unix:path=", false, false},
    {"APathTooLong", "unix:path=/" + std::string(200, 'x'), false, false},
    {"NoOneListening", "unix:path=/nonexistent/veskaro/bus", false, false},
};

class BusSocketAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BusSocketAddressTest, ConnectsToTheFirstUsableEntry) {
  const AddressCase& c = GetParam();
  Listener listener(c.abstract);
  std::string address = c.address;
  // Only the first '@' is replaced, so the guid and tcp cases keep the rest of their text.
  if (const auto at = address.find('@'); at != std::string::npos)
    address.replace(at, 1, listener.Address());
  std::optional<BusSocket> socket = BusSocket::Connect(address);
  ASSERT_EQ(socket.has_value(), c.connects) << address;
  if (!c.connects) return;
  // What goes out arrives at the listener, whose answer comes back.
  Bytes out = BytesOf("hello"), in;
  // MonotonicNow counts nanoseconds, so this allows 5 seconds.
  const std::int64_t deadline = MonotonicNow() + 5'000'000'000;
  // The loop ends only once out is empty, so the test expects WaitAndExchange to take the bytes it
  // sent off the front of out.
  while (!out.empty()) {
    ASSERT_NE(socket->WaitAndExchange(deadline, out, in), BusSocket::Waited::Failed);
    ASSERT_LT(MonotonicNow(), deadline) << "never sent";
  }
  char got[5] = {};
  // MSG_WAITALL blocks until all five bytes have come, however they were split.
  ASSERT_EQ(recv(listener.Peer(), got, sizeof got, MSG_WAITALL), 5);
  EXPECT_EQ(std::string(got, 5), "hello");
  ASSERT_EQ(send(listener.Peer(), "OK", 2, 0), 2);
  // The answer may arrive in pieces, so the test keeps exchanging until both bytes are in.
  while (in.size() < 2) {
    ASSERT_EQ(socket->WaitAndExchange(deadline, out, in), BusSocket::Waited::Exchanged)
        << "no answer";
  }
  EXPECT_EQ(in, BytesOf("OK"));
}

INSTANTIATE_TEST_SUITE_P(Addresses, BusSocketAddressTest,
                         ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bus that goes: the socket says so and closes; one that says nothing
// lets the wait end at its deadline.
TEST(BusSocketTest, AClosedPeerFailsItAndASilentOneTimesOut) {
  Listener listener(false);
  std::optional<BusSocket> socket = BusSocket::Connect(listener.Address());
  ASSERT_TRUE(socket);
  Bytes out, in;
  // Accepting first makes the connection complete, so the 20 ms wait that follows can only time
  // out.
  ASSERT_GE(listener.Peer(), 0);
  EXPECT_EQ(socket->WaitAndExchange(MonotonicNow() + 20'000'000, out, in),
            BusSocket::Waited::TimedOut);
  EXPECT_TRUE(socket->open());
  // Shutting down the listener's side gives the program end of stream, which the socket reports as
  // Failed and closes itself.
  shutdown(listener.Peer(), SHUT_RDWR);
  EXPECT_EQ(socket->WaitAndExchange(MonotonicNow() + 5'000'000'000, out, in),
            BusSocket::Waited::Failed);
  EXPECT_FALSE(socket->open());
}

}  // namespace
}  // namespace veskaro::dbus

#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/geometry.h"

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEventListener AtspiEventListener;

namespace veskaro::e2e {

// One object of the AT-SPI tree, as an assistive technology reads it.
class AccessibleObject {
 public:
  explicit AccessibleObject(AtspiAccessible* object);  // takes the reference
  AccessibleObject(const AccessibleObject& other);
  AccessibleObject& operator=(const AccessibleObject&) = delete;
  ~AccessibleObject();

  std::string Name() const;
  std::string Role() const;  // as AT-SPI spells it: "push button", …
  std::vector<std::string> States() const;
  std::map<std::string, std::string> Attributes() const;
  bool Has(const std::string& state) const;
  int ChildCount() const;
  // Nothing when the object says it has no such child.
  std::optional<AccessibleObject> Child(int index) const;
  std::vector<AccessibleObject> Children() const;
  std::optional<Rect> ScreenExtents() const;
  std::optional<Rect> WindowExtents() const;
  std::vector<std::string> Actions() const;
  // Whether the object accepted the action.
  bool Do(int action) const;
  pid_t ProcessId() const;
  // Where the object answers on the accessibility bus.
  std::string BusName() const;
  std::string Path() const;

  AtspiAccessible* get() const { return object_; }

 private:
  AtspiAccessible* object_;
};

// The test's connection to the accessibility bus of its private session,
// with the events it asked for, in the order they came.
class AtspiClient {
 public:
  AtspiClient();
  ~AtspiClient();
  AtspiClient(const AtspiClient&) = delete;
  AtspiClient& operator=(const AtspiClient&) = delete;

  // The application of the process, once it is on the bus; throws if it
  // never comes.
  AccessibleObject WaitForApplication(pid_t pid);
  // Records events of this type ("object:state-changed:focused", …).
  void Listen(const std::string& type);
  // Handles what the bus has delivered so far.
  void Pump();
  struct Seen {
    std::string type;
    std::string source;
    int detail1;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  struct Received {
    Seen event;
    std::string application;  // the sender's bus name
  };
  // The events recorded so far, without waiting.
  const std::vector<Received>& events() const { return events_; }
  void ForgetEvents() { events_.clear(); }

 private:
  static void OnEvent(void* event, void* self);
  struct Arrived {
    std::string type;
    AtspiAccessible* source;  // a reference, or null
    int detail1;
    std::string application;
  };
  AtspiEventListener* listener_ = nullptr;
  std::vector<Arrived> arrived_;
  std::vector<Received> events_;
};

std::ostream& operator<<(std::ostream& out, const AtspiClient::Seen& seen);

}  // namespace veskaro::e2e

// Reads the program's window as a screen reader does, through MSAA: for each
// visible child window of the main window, the accessible object of its
// client area, printed as one JSON array (the window's text, then the
// object's name, role, state and default action). With "press TEXT" it
// performs the default action of the child with that text instead.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// FindWindowW matches the whole title, so the main window is found only under exactly this text.
constexpr wchar_t kTitle[] = L"Veskaro 动画录制";

// The first call, with length -1, returns the size including the terminating zero. The second
// fills the buffer. Null or empty text returns empty without calling the conversion.
std::string Utf8(const wchar_t* text) {
  if (text == nullptr || *text == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

// Only quote and backslash are escaped, each by a preceding backslash.
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// EnumChildWindows passes the vector's address through LPARAM. Returning TRUE keeps the
// enumeration going, and it reaches grandchildren as well.
BOOL CALLBACK AddChild(HWND window, LPARAM children) {
  reinterpret_cast<std::vector<HWND>*>(children)->push_back(window);
  return TRUE;
}

// Releases the interface when it leaves scope, including on each continue in the loop.
struct Object {
  IAccessible* accessible = nullptr;
  ~Object() {
    if (accessible) accessible->Release();
  }
};

std::string Text(HRESULT hr, BSTR text) {
  // "?" marks a failed call; the string is freed either way.
  std::string s = SUCCEEDED(hr) ? Utf8(text) : std::string("?");
  SysFreeString(text);
  return s;
}

std::string WindowText(HWND window) {
  wchar_t text[256] = {};
  // Aborts if the window hangs and waits at most 2000 ms. On failure the zeroed buffer yields an
  // empty string.
  SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  return Utf8(text);
}

std::string Describe(HWND window, IAccessible* a) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr, action = nullptr;
  const std::string n = Text(a->get_accName(self, &name), name);
  const std::string d = Text(a->get_accDefaultAction(self, &action), action);
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  a->get_accRole(self, &role);
  a->get_accState(self, &state);
  char numbers[96];
  // -1 stands for a role or state that did not come back as VT_I4.
  std::snprintf(numbers, sizeof numbers, "\"role\": %ld, \"state\": %ld",
                role.vt == VT_I4 ? role.lVal : -1L, state.vt == VT_I4 ? state.lVal : -1L);
  return "{\"text\": " + Json(WindowText(window)) + ", \"name\": " + Json(n) + ", \"action\": " + Json(d) + ", " + numbers + "}";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  CoInitialize(nullptr);
  const HWND main = FindWindowW(nullptr, kTitle);
  if (main == nullptr) return 2;
  std::vector<HWND> children;
  EnumChildWindows(main, AddChild, reinterpret_cast<LPARAM>(&children));
  // Press mode needs exactly two arguments: "press" and the text.
  const bool press = argc == 3 && std::wstring(argv[1]) == L"press";
  std::string out = "[";
  // 2 means no main window, and 3 means no visible child has the text. Otherwise 0 or 4 reflects
  // the last match's default action.
  int status = press ? 3 : 0;
  for (const HWND child : children) {
    if (!IsWindowVisible(child)) continue;
    Object o;
    const HRESULT hr = AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT),
                                                  __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&o.accessible));
    if (FAILED(hr)) {
      std::fprintf(stderr, "no accessible object: %08lx\n", static_cast<unsigned long>(hr));
      continue;
    }
    if (press) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      if (WindowText(child) == Utf8(argv[2])) {
        status = SUCCEEDED(o.accessible->accDoDefaultAction(self)) ? 0 : 4;
      }
      continue;
    }
    // The output starts as "[", so a length above 1 means an entry is already there and needs a
    // separator.
    out += (out.size() > 1 ? ", " : "") + Describe(child, o.accessible);
  }
  if (!press) std::printf("%s]\n", out.c_str());
  CoUninitialize();
  return status;
}

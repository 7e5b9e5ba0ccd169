#include "ui/win32/win32_window_icons.h"

#include <utility>

namespace veskaro::win32 {

namespace {

// The icon group's name in resources/veskaro.rc.
constexpr const wchar_t* kProgramIcon = L"DEFAULT_ICON";

// The group's image that best fits `size`, made at that size.
UniqueIcon LoadIconOfSize(HINSTANCE instance, int size) {
  HRSRC group = FindResourceW(instance, kProgramIcon, RT_GROUP_ICON);
  HGLOBAL groupData = group ? LoadResource(instance, group) : nullptr;
  auto* directory = groupData ? static_cast<BYTE*>(LockResource(groupData)) : nullptr;
  if (directory == nullptr) return {};
  const int id =
      LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
  HRSRC image = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_ICON);
  HGLOBAL imageData = image ? LoadResource(instance, image) : nullptr;
  auto* bits = imageData ? static_cast<BYTE*>(LockResource(imageData)) : nullptr;
  if (bits == nullptr) return {};
  return UniqueIcon(CreateIconFromResourceEx(bits, SizeofResource(instance, image), TRUE,
                                             0x00030000, size, size, LR_DEFAULTCOLOR));
}

}  // namespace

void WindowIcons::Apply(HWND window, const Dpi& dpi, const Scale& scale) noexcept {
  UniqueIcon small = LoadIconOfSize(instance_, dpi.Metric(SM_CXSMICON, scale));
  UniqueIcon big = LoadIconOfSize(instance_, dpi.Metric(SM_CXICON, scale));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
  // The window no longer shows the old ones: they go when these are swapped out.
  small_ = std::move(small);
  big_ = std::move(big);
}

void WindowIcons::reset() noexcept {
  small_.reset();
  big_.reset();
}

}  // namespace veskaro::win32

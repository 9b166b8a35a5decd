// Notifications as the balloon of an icon in the notification area, which
// Windows 10 and 11 show as a toast under the program's AppUserModelID. The
// icon appears with the first notification and goes with the window.
#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>
#include <shobjidl.h>

#include "core/page_message.h"
#include "platform/win32/resource.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_variant.h"

namespace tekrin::platform {
namespace {

constexpr UINT kIconId = 1;
constexpr UINT kIconMessage = WM_APP + 1;
constexpr UINT_PTR kSubclassId = 1;

// The page navigates itself, so a click never reloads the interface.
constexpr wchar_t kOpenCasesMessage[] = LR"({"event":"open","path":"/er/patients"})";

template <std::size_t N>
void copy_text(wchar_t (&field)[N], const std::string& text) {
  lstrcpynW(field, widen(text).c_str(), static_cast<int>(N));
}

HICON load_icon(int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TEKRIN_APP), IMAGE_ICON, size,
                                       size, LR_DEFAULTCOLOR | LR_SHARED));
}

class BalloonNotifier final : public Notifier {
 public:
  explicit BalloonNotifier(Host& host) : host_(host) {}
  ~BalloonNotifier() override { remove_icon(); }

  // The texts never reach the log: they may say what a desk is busy with.
  void show(const Notification& notification) override {
    if (variant::divert_notification(notification)) return;
    if (!host_.window || !add_icon()) {
      host_.context->log(LogLevel::Info, "notification not shown: the notification area is out of reach");
      return;
    }
    // One at a time: the balloon still shown goes before the newer one comes.
    NOTIFYICONDATAW data = icon_data();
    data.uFlags = NIF_INFO;
    variant::notify_icon(NIM_MODIFY, data);
    data.uFlags = NIF_INFO | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    copy_text(data.szInfoTitle, notification.title);
    copy_text(data.szInfo, notification.body);
    data.dwInfoFlags = NIIF_USER | NIIF_LARGE_ICON | NIIF_RESPECT_QUIET_TIME;
    data.hBalloonIcon = load_icon(GetSystemMetrics(SM_CXICON));
    variant::notify_icon(NIM_MODIFY, data);
  }

 private:
  NOTIFYICONDATAW icon_data() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = host_.window;
    data.uID = kIconId;
    data.uCallbackMessage = kIconMessage;
    data.hIcon = load_icon(GetSystemMetrics(SM_CXSMICON));
    copy_text(data.szTip, std::string(host_.context->window.title));
    return data;
  }

  bool add_icon() {
    if (added_) return true;
    NOTIFYICONDATAW data = icon_data();
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE | NIF_SHOWTIP;
    if (!variant::notify_icon(NIM_ADD, data)) return false;
    added_ = true;
    // Version 4 names the event in the low word of the callback's lParam.
    data.uVersion = NOTIFYICON_VERSION_4;
    variant::notify_icon(NIM_SETVERSION, data);
    if (!subclassed_) {
      subclassed_ = SetWindowSubclass(host_.window, on_window_message, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    return true;
  }

  void remove_icon() {
    if (!added_) return;
    added_ = false;
    NOTIFYICONDATAW data = icon_data();
    variant::notify_icon(NIM_DELETE, data);
  }

  static LRESULT CALLBACK on_window_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                            DWORD_PTR data) {
    auto* self = reinterpret_cast<BalloonNotifier*>(data);
    static const UINT kTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    if (message == kIconMessage) {
      const UINT event = LOWORD(lparam);
      if (event == NIN_BALLOONUSERCLICK || event == NIN_SELECT || event == NIN_KEYSELECT) show_cases(self->host_);
      return 0;
    }
    if (message == kTaskbarCreated && self->added_) {
      // A restarted shell has forgotten the icon.
      self->added_ = false;
      self->add_icon();
    }
    if (message == WM_DESTROY) self->remove_icon();
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(window, on_window_message, id);
      self->subclassed_ = false;
    }
    return DefSubclassProc(window, message, wparam, lparam);
  }

  Host& host_;
  bool added_ = false;
  bool subclassed_ = false;
};

}  // namespace

void set_app_user_model_id(const AppContext& context) {
  SetCurrentProcessExplicitAppUserModelID(widen(context.identity.identifier).c_str());
}

void bring_forward(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

void show_cases(Host& host) {
  bring_forward(host.window);
  if (!host.view) return;
  LPWSTR raw_source = nullptr;
  host.view->get_Source(&raw_source);
  // Only the interface knows the event; a page the view was taken to does not get it.
  if (is_app_page(take_co_string(raw_source))) host.view->PostWebMessageAsJson(kOpenCasesMessage);
}

std::unique_ptr<Notifier> make_notifier(Host& host) { return std::make_unique<BalloonNotifier>(host); }

}  // namespace tekrin::platform

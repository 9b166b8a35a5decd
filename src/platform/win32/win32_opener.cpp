/*
 * Hands an address to the system's default program, but only after open_refusal has passed it for
 * this window's label and grant; the variant's hook comes after that check.
 */
#include "core/link_rule.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/win32_variant.h"

// After windows.h, which it needs.
#include <shellapi.h>

namespace tekrin::platform {
namespace {}  // namespace

bool open_externally(Host& host, const std::string& uri, std::string& error) {
  if (auto refusal = open_refusal(host.context->grant, host.context->window.label, uri)) {
    error = std::move(*refusal);
    return false;
  }
  if (variant::divert_open(uri)) return true;
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(host.window, L"open", widen(uri).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a number, not a real handle: above 32 means success.
  if (result <= 32) {
    error = "no application opens this address";
    return false;
  }
  return true;
}

}  // namespace tekrin::platform

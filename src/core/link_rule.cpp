/*
 * Decides whether an address may leave the app for the system's default application, and holds the
 * page script that sends such clicks to the host. The script compares only the scheme;
 * `may_open_externally` applies the full pattern. `open_refusal` asks the grant before it looks at
 * the address.
 */
#include "core/link_rule.h"

#include <regex>
#include <string>

namespace tekrin {

bool may_open_externally(std::string_view url) {
  // One word character and at least one more character must follow the prefix: `tel:5` fails,
  // `tel:55` passes.
  static const std::regex kPattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  // "." stops at line breaks, so a link with one never matches as a whole.
  return std::regex_match(url.begin(), url.end(), kPattern);
}

std::optional<std::string> open_refusal(const PermissionGrant& grant, std::string_view window_label,
                                        std::string_view url) {
  if (!grant.allows(window_label, "shell:allow-open")) return "opening links is not granted to this window";
  if (!may_open_externally(url)) return "the address is not allowed to be opened";
  return std::nullopt;
}

// Listening in the capture phase runs this before handlers on the link itself; the walk up the
// parents finds the link when the click lands on an element inside it.
const std::string_view kLinkInterceptScript = R"JS((function () {
  if (window.__tekrinLinks) return;
  window.__tekrinLinks = true;
  var schemes = ["http://", "https://", "mailto:", "tel:"];
  document.addEventListener("click", function (event) {
    var node = event.target;
    while (node && !(node.tagName && node.tagName.toUpperCase() === "A")) node = node.parentNode;
    if (!node) return;
    var href = node.href;
    if (typeof href !== "string" || href === "" || node.target !== "_blank") return;
    if (!schemes.some(function (s) { return href.indexOf(s) === 0; })) return;
    event.preventDefault();
    event.stopPropagation();
    var host = window.__TEKRIN__;
    if (host) host.open(href).catch(function (e) { console.warn("open refused:", e && e.message); });
  }, true);
})();)JS";

}  // namespace tekrin

// The home benchmarks' build of the window: a script in the page watches the
// interface and tells this program when a stage has been drawn, so the figures
// are taken where a user would see them. TEKRIN_PROBE chooses the stage:
//   home     (default) prints "home PATH MICROSECONDS DETAILS" once the stored
//            account's home screen has drawn its figures (the dashboard's tiles;
//            the reports' tiles and chart), DETAILS saying which (and, with
//            TEKRIN_PROBE_PROFILE set, the page's timeline: its time origin,
//            its own answer and every file and call, in ms); then quits,
//            after writing the screen to TEKRIN_PROBE_SNAPSHOT (a PNG) if set;
//   landing  prints "request URI" for every resource the page asks for, then
//            "drawn MICROSECONDS" once the landing screen has drawn with its
//            fonts, then quits;
//   sign-in  signs in through the landing and sign-in screens as
//            TEKRIN_PROBE_ROLE (organization or emergency_room) with
//            TEKRIN_PROBE_USER / TEKRIN_PROBE_PASSWORD, waits for the home
//            address, prints "signed-in", and closes the window so the session
//            is kept in the profile for the next start.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "platform/gtk/gtk_variant.h"

namespace tekrin::platform::variant {
namespace {

enum class Mode { Home, Landing, SignIn };

Mode mode() {
  const char* value = g_getenv("TEKRIN_PROBE");
  const std::string name = value ? value : "home";
  if (name == "landing") return Mode::Landing;
  if (name == "sign-in") return Mode::SignIn;
  return Mode::Home;
}

std::string env_or_empty(const char* name) {
  const char* value = g_getenv(name);
  return value ? value : "";
}

// Checked after every change of the page's tree; each stage reports once, two
// animation frames after its condition first holds, i.e. once it has painted.
constexpr const char* kWatchScript = R"JS((function (MODE, ACCOUNT, PROFILE) {
  var probe = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tekrinProbe;
  if (!probe || window.top !== window) return;
  var done = false, acted = {};
  function afterPaint(then) { requestAnimationFrame(function () { requestAnimationFrame(then); }); }
  // Where the start went, in milliseconds from the page's time origin (given as wall-clock
  // milliseconds, so the script can set it against the program's start): the page's own answer,
  // each file and service call from asked to answered, and the moment the home was drawn.
  function timeline() {
    var nav = performance.getEntriesByType("navigation")[0] || {};
    var files = performance.getEntriesByType("resource").map(function (entry) {
      return entry.name.replace(/^[a-z]+:\/\/[^/]+/, "").replace(/\?.*$/, "") + "@" + Math.round(entry.startTime) + "-" + Math.round(entry.responseEnd);
    });
    return "origin=" + Math.round(performance.timeOrigin) + " page=" + Math.round(nav.responseEnd || 0) +
      " parsed=" + Math.round(nav.domInteractive || 0) + " loaded=" + Math.round(nav.loadEventEnd || 0) +
      " files=" + files.join(",") + " drawn=" + Math.round(performance.now());
  }
  function report(what) {
    if (done) return;
    done = true;
    observer.disconnect();
    afterPaint(function () { probe.postMessage(PROFILE && MODE === "home" ? what + " " + timeline() : what); });
  }
  function filledCards(least) {
    var cards = document.querySelectorAll('[data-slot="stat-card"]');
    if (cards.length < least) return false;
    for (var i = 0; i < cards.length; i++) {
      var figure = cards[i].querySelector("span");
      if (!figure || figure.textContent.trim() === "") return false;
    }
    return true;
  }
  function homeDrawn(path) {
    if (path === "/home") return filledCards(3);
    if (path === "/er/reports")
      return filledCards(3) && document.querySelectorAll(".recharts-xAxis .recharts-cartesian-axis-tick").length > 0 &&
        document.querySelectorAll(".recharts-bar-rectangle").length > 0;
    return false;
  }
  // What was on screen when the clock stopped, so a run can be checked by eye.
  function drawnFigures() {
    var figures = [];
    document.querySelectorAll('[data-slot="stat-card"]').forEach(function (card) { figures.push(card.querySelector("span").textContent.trim()); });
    return "tiles=" + figures.join(",") + " bars=" + document.querySelectorAll(".recharts-bar-rectangle").length;
  }
  function setField(name, value) {
    var input = document.querySelector('input[name="' + name + '"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }
  function signIn(path) {
    var loginPath = ACCOUNT.role === "organization" ? "/login" : "/er/login";
    var homePath = ACCOUNT.role === "organization" ? "/home" : "/er/reports";
    if (path === homePath) return report("signed-in");
    var choice = document.querySelector('a[href="' + loginPath + '"]');
    if (path === "/" && choice && !acted.choice) { acted.choice = true; choice.click(); return; }
    var submit = document.querySelector('form button[type="submit"]');
    if (path === loginPath && submit && document.querySelector('input[name="password"]') && !acted.form) {
      acted.form = true;
      setField("userName", ACCOUNT.user);
      setField("password", ACCOUNT.password);
      submit.click();
    }
  }
  function check() {
    if (done) return;
    var path = location.pathname;
    if (MODE === "sign-in") return signIn(path);
    if (MODE === "landing") {
      if (path === "/" && document.querySelector('a[href="/login"]') && document.querySelector('a[href="/er/login"]')) {
        done = true;
        observer.disconnect();
        // Faces are fetched once text needing them is laid out, which the frames make sure of.
        afterPaint(function () { document.fonts.ready.then(function () { afterPaint(function () { probe.postMessage("drawn"); }); }); });
      }
      return;
    }
    if (homeDrawn(path)) report(path + " " + drawnFigures());
  }
  var observer = new MutationObserver(check);
  observer.observe(document.documentElement, { childList: true, subtree: true, characterData: true });
  check();
}))JS";

struct Probe {
  Host* host;
  Mode mode;
};

// Keeps a picture of the screen as it was when the clock stopped (TEKRIN_PROBE_SNAPSHOT names the PNG).
void on_snapshot(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (surface) {
    cairo_surface_write_to_png(surface, g_getenv("TEKRIN_PROBE_SNAPSHOT"));
    cairo_surface_destroy(surface);
  } else {
    std::fprintf(stderr, "home probe: no snapshot: %s\n", error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  gtk_main_quit();
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* probe = static_cast<Probe*>(data);
  const long long now = g_get_real_time();
  char* text = jsc_value_to_string(message);
  const std::string what = text ? text : "";
  g_free(text);
  GRef<JSCValue> none(jsc_value_new_null(jsc_value_get_context(message)));
  webkit_script_message_reply_return_value(reply, none.get());
  switch (probe->mode) {
    case Mode::Home: {
      // "PATH DETAILS" from the page; the time goes second so scripts find it in one place.
      const auto space = what.find(' ');
      std::printf("home %s %lld %s\n", what.substr(0, space).c_str(), now,
                  space == std::string::npos ? "" : what.substr(space + 1).c_str());
      break;
    }
    case Mode::Landing:
      std::printf("drawn %lld\n", now);
      break;
    case Mode::SignIn:
      std::printf("%s\n", what.c_str());
      break;
  }
  std::fflush(stdout);
  if (probe->mode == Mode::SignIn) {
    // A closed window tears the web view down in order, which writes its storage out.
    gtk_widget_destroy(probe->host->window);
  } else if (probe->mode == Mode::Home && g_getenv("TEKRIN_PROBE_SNAPSHOT")) {
    webkit_web_view_get_snapshot(probe->host->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 nullptr, on_snapshot, nullptr);
  } else {
    gtk_main_quit();
  }
  return TRUE;
}

void on_resource(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer) {
  std::printf("request %s\n", webkit_web_resource_get_uri(resource));
  std::fflush(stdout);
}

}  // namespace

void prepare_process() {
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

bool controlled_by_automation() { return false; }

void attach(Host& host) {
  static Probe probe;
  probe = {&host, mode()};
  const char* mode_name = probe.mode == Mode::Landing ? "landing" : probe.mode == Mode::SignIn ? "sign-in" : "home";
  const nlohmann::json account = {{"role", env_or_empty("TEKRIN_PROBE_ROLE")},
                                  {"user", env_or_empty("TEKRIN_PROBE_USER")},
                                  {"password", env_or_empty("TEKRIN_PROBE_PASSWORD")}};
  const std::string script = std::string(kWatchScript) + "(" + nlohmann::json(mode_name).dump() + ", " +
                             account.dump() + ", " + (g_getenv("TEKRIN_PROBE_PROFILE") ? "true" : "false") + ");";

  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(host.view);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tekrinProbe", nullptr);
  host.signals.connect(content, "script-message-with-reply-received::tekrinProbe", G_CALLBACK(on_message), &probe);
  WebKitUserScript* watch = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, watch);
  webkit_user_script_unref(watch);
  if (probe.mode == Mode::Landing)
    host.signals.connect(host.view, "resource-load-started", G_CALLBACK(on_resource), nullptr);
}

bool divert_open(const std::string&) { return false; }

bool divert_notification(const Notification&) { return false; }

}  // namespace tekrin::platform::variant

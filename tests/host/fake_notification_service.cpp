// A freedesktop notification server on the session bus for the window tests: it prints each
// notification it is sent as one JSON line, and a line "click ID" on its input clicks that
// notification's default action, as a user would on the desktop.
#include <gio/gio.h>

#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// GDBus checks incoming calls against this description once the object is registered. A call to an
// undeclared method, or with arguments of other types, is answered with an error and does not
// reach on_call, so on_call can unpack its parameters without checking them.
constexpr const char* kInterface = R"XML(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s"/><arg type="u"/><arg type="s"/><arg type="s"/><arg type="s"/>
      <arg type="as"/><arg type="a{sv}"/><arg type="i"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)XML";

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kName = "org.freedesktop.Notifications";

// Set once by main before the loop starts. It is global because on_input's one user-data pointer
// already carries the loop.
GDBusConnection* bus = nullptr;
// Incremented before use, so the first id is 1. Zero must not be handed out, because a caller
// passes 0 to say that it replaces nothing.
guint last_id = 0;

// The flush matters when stdout is a pipe: the C library would otherwise hold lines back in its
// buffer, and a test waiting for one would hang.
void print_line(const nlohmann::json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

void print_notification(guint id, GVariant* parameters) {
  const char *app, *icon, *summary, *body;
  guint replaces;
  GVariant *actions, *hints;
  gint timeout;
  // The "&s" strings are borrowed from parameters and must not be freed, while "@as" and "@a{sv}"
  // hand over new references, which are released below.
  g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                &timeout);
  nlohmann::json line{{"id", id}, {"replaces", replaces}, {"app", app}, {"summary", summary}, {"body", body}};
  // Set explicitly so that a notification without actions prints [] rather than leaving the key
  // out.
  line["actions"] = nlohmann::json::array();
  for (gsize i = 0; i < g_variant_n_children(actions); ++i) {
    GVariant* action = g_variant_get_child_value(actions, i);
    // The string belongs to action, so it has to be copied into the JSON before the unref on the
    // next line.
    line["actions"].push_back(g_variant_get_string(action, nullptr));
    g_variant_unref(action);
  }
  const char* entry = nullptr;
  // The lookup succeeds only if the hint is present and is a string. The result points into hints,
  // so hints is released after this copy.
  if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) line["desktopEntry"] = entry;
  g_variant_unref(actions);
  g_variant_unref(hints);
  print_line(line);
}

// Each branch answers the invocation exactly once. Answering also gives up the handler's
// reference, so invocation must not be touched afterwards.
void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer) {
  const std::string name = method;
  if (name == "GetCapabilities") {
    const char* capabilities[] = {"actions", "body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
  } else if (name == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "tekrin-tests", "tekrin", "1", "1.2"));
  } else if (name == "Notify") {
    // As a real server does, a notification that replaces another keeps its id.
    guint replaces = 0;
    g_variant_get_child(parameters, 1, "u", &replaces);
    // With last_id at 0, a call with replaces 0 gets id 1, and a later call with replaces 1 gets 1
    // again and leaves the counter alone.
    const guint id = replaces != 0 ? replaces : ++last_id;
    print_notification(id, parameters);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  } else {
    // A null value is sent as an empty reply, which fits CloseNotification, the one declared
    // method left here.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

gboolean on_input(GIOChannel* channel, GIOCondition, gpointer loop) {
  gchar* text = nullptr;
  // End of input counts as not normal, so a test stops the server by closing its stdin.
  if (g_io_channel_read_line(channel, &text, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  }
  guint id = 0;
  if (std::sscanf(text, "click %u", &id) == 1) {
    // The null destination broadcasts the signal to whoever subscribed to it.
    g_dbus_connection_emit_signal(bus, nullptr, kPath, kName, "ActionInvoked", g_variant_new("(us)", id, "default"),
                                  nullptr);
    // Flushed before the line is printed, so a reader that sees "clicked" knows the signal has
    // already left this process.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    print_line({{"clicked", id}});
  }
  g_free(text);
  return G_SOURCE_CONTINUE;
}

void on_name_acquired(GDBusConnection*, const char*, gpointer) { print_line({{"ready", true}}); }

// With DO_NOT_QUEUE this runs straight away if another process owns the name, instead of waiting
// for that process to give it up.
void on_name_lost(GDBusConnection*, const char*, gpointer loop) {
  std::fprintf(stderr, "fake-notification-service: %s is not ours on this bus\n", kName);
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main() {
  GError* error = nullptr;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "fake-notification-service: %s\n", error->message);
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  static const GDBusInterfaceVTable kVtable = {on_call, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so a client that finds the name can
  // already call its methods.
  g_dbus_connection_register_object(bus, kPath, info->interfaces[0], &kVtable, nullptr, nullptr, nullptr);
  g_bus_own_name_on_connection(bus, kName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, on_name_acquired, on_name_lost, loop,
                               nullptr);
  GIOChannel* input = g_io_channel_unix_new(0);
  // G_IO_HUP wakes the loop when the writing end closes without sending more data.
  g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), on_input, loop);
  g_main_loop_run(loop);
  return 0;
}

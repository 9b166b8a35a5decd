#pragma once

#include <glib-object.h>

#include <memory>
#include <vector>

namespace tekrin::platform {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

// Handlers whose data is the host. They are disconnected when the host goes,
// so a signal emitted during teardown never reaches a freed host; each
// instance is kept alive until its handlers are gone.
class SignalConnections {
 public:
  SignalConnections() = default;
  SignalConnections(const SignalConnections&) = delete;
  SignalConnections& operator=(const SignalConnections&) = delete;
  ~SignalConnections() { disconnect_all(); }

  void connect(gpointer instance, const char* signal, GCallback handler, gpointer data,
               GConnectFlags flags = GConnectFlags(0)) {
    const gulong id = g_signal_connect_data(instance, signal, handler, data, nullptr, flags);
    if (id != 0) connections_.push_back({G_OBJECT(g_object_ref(instance)), id});
  }

  void disconnect_all() {
    for (auto it = connections_.rbegin(); it != connections_.rend(); ++it) {
      if (g_signal_handler_is_connected(it->instance, it->id)) g_signal_handler_disconnect(it->instance, it->id);
      g_object_unref(it->instance);
    }
    connections_.clear();
  }

 private:
  struct Connection {
    GObject* instance;
    gulong id;
  };
  std::vector<Connection> connections_;
};

}  // namespace tekrin::platform

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "platform/gtk/gobject_ref.h"

namespace tekrin::platform {
namespace {

void count_call(GCancellable*, gpointer data) { ++*static_cast<int*>(data); }

GRef<GCancellable> new_cancellable() { return GRef<GCancellable>(g_cancellable_new()); }

TEST(SignalConnections, NoHandlerRunsOnceTheyAreGone) {
  auto instance = new_cancellable();
  int calls = 0;
  {
    SignalConnections signals;
    signals.connect(instance.get(), "cancelled", G_CALLBACK(count_call), &calls);
    signals.connect(instance.get(), "cancelled", G_CALLBACK(count_call), &calls);
  }
  g_cancellable_cancel(instance.get());
  EXPECT_EQ(calls, 0);
}

TEST(SignalConnections, HandlersRunWhileConnectedAndKeepTheirInstanceAlive) {
  int calls = 0;
  GCancellable* watched = nullptr;
  SignalConnections signals;
  {
    auto instance = new_cancellable();
    watched = instance.get();
    g_object_add_weak_pointer(G_OBJECT(watched), reinterpret_cast<gpointer*>(&watched));
    signals.connect(instance.get(), "cancelled", G_CALLBACK(count_call), &calls);
  }
  // The owner let go, but a connected handler still holds the instance.
  ASSERT_NE(watched, nullptr);
  g_cancellable_cancel(watched);
  EXPECT_EQ(calls, 1);
  signals.disconnect_all();
  EXPECT_EQ(watched, nullptr);
}

TEST(SignalConnections, AnInstanceDisposedFirstIsLeftAlone) {
  // A destroyed window drops its handlers itself before the host goes;
  // disconnecting them again would be a GLib critical, made fatal here.
  g_log_set_always_fatal(GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_ERROR));
  auto instance = new_cancellable();
  int calls = 0;
  SignalConnections signals;
  signals.connect(instance.get(), "cancelled", G_CALLBACK(count_call), &calls);
  g_object_run_dispose(G_OBJECT(instance.get()));
  signals.disconnect_all();
  signals.disconnect_all();
  g_cancellable_cancel(instance.get());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tekrin::platform

// The app's origin, answered from the embedded asset table, and the per-user
// storage behind it.
#include <string>

#include "core/asset_table.h"
#include "core/identity.h"
#include "platform/gtk/gtk_host.h"

namespace tekrin::platform {
namespace {

// Answers one request for the app's scheme from the embedded assets. Each path through it finishes
// the request exactly once, either with an error or with a response.
void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* host = static_cast<Host*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto asset = serve_asset(*host->context->assets, path ? path : "/", host->context->log);
  if (!asset) {
    // A missing asset becomes a failed load, not a response with a 404 status. The error is still
    // ours after the call and is freed here.
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", path ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The length is read before the body is moved out on the next line.
  const auto length = static_cast<gint64>(asset->body.size());
  // The body moves to the heap because the stream may be read after this function returns. The
  // byte buffer points into this string without copying, and its free function deletes the string
  // with the last reference.
  auto* owned = new std::string(std::move(asset->body));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference, so dropping ours does not free the body.
  g_bytes_unref(bytes);
  GRef<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_content_type(response.get(), asset->content_type.c_str());
  // fetch() reads the type from the headers, not from the response's own field.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", asset->content_type.c_str());
  // The response takes ownership of the headers, so they are not released here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

std::string storage_dir(const char* base, const AppContext& context) {
  // The identifier is a string_view, so it is copied to get the terminating zero that C functions
  // need; the final nullptr ends the argument list.
  gchar* dir = g_build_filename(base, std::string(context.identity.identifier).c_str(), nullptr);
  std::string out = dir;
  g_free(dir);
  return out;
}

}  // namespace

std::string app_url(std::string_view path) { return std::string(kAppOrigin) + std::string(path); }

GRef<WebKitWebContext> make_web_context(Host& host) {
  const std::string data = storage_dir(g_get_user_data_dir(), *host.context);
  const std::string cache = storage_dir(g_get_user_cache_dir(), *host.context);
  GRef<WebKitWebsiteDataManager> manager(WEBKIT_WEBSITE_DATA_MANAGER(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr)));
  GRef<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(manager.get()));
  // The host is passed as a bare pointer with no destroy function, so it must outlive any request
  // this context can still serve.
  if (context)
    webkit_web_context_register_uri_scheme(context.get(), std::string(kAppScheme).c_str(), serve_request, &host,
                                           nullptr);
  return context;
}

}  // namespace tekrin::platform

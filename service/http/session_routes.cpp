#include "http/session_routes.hpp"

namespace tekrin::http {

void addSessionRoutes(Router& router, const std::string& prefix, domain::Area area,
                      domain::Accounts& accounts) {
  auto signIn = [&accounts, area](Context& context) {
    const auto body = context.body();
    const auto userName = body.requiredString("userName");
    const auto password = body.requiredString("password");
    return Reply::of(toJson(accounts.signIn(area, userName, password), context.language));
  };
  auto refresh = [&accounts, area](Context& context) {
    return Reply::of(toJson(accounts.refresh(area, context.body().requiredString("refreshToken"))));
  };
  auto signOut = [&accounts](Context& context) {
    accounts.signOut(context.principal());
    return Reply::of({{"signedOut", true}});
  };
  auto profile = [&accounts](Context& context) {
    return Reply::of(toJson(accounts.profile(context.principal()), context.language));
  };
  router.add("POST", prefix + "/auth/login", area, Access::Public, signIn);
  router.add("POST", prefix + "/login", area, Access::Public, signIn);
  router.add("POST", prefix + "/auth/refresh-token", area, Access::Public, refresh);
  router.add("POST", prefix + "/refresh-token", area, Access::Public, refresh);
  router.add("POST", prefix + "/logout", area, Access::SignedIn, signOut);
  router.add("POST", prefix + "/auth/logout", area, Access::SignedIn, signOut);
  router.add("GET", prefix + "/profile", area, Access::SignedIn, profile);
}

}  // namespace tekrin::http

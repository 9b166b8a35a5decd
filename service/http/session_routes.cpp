#include "http/session_routes.hpp"

namespace tekrin::http {

void add_session_routes(Router& router, const std::string& prefix, domain::Area area,
                        domain::Accounts& accounts) {
  auto sign_in = [&accounts, area](Context& context) {
    const auto body = context.body();
    const auto user_name = body.required_string("userName");
    const auto password = body.required_string("password");
    return Reply::of(to_json(accounts.sign_in(area, user_name, password), context.language));
  };
  auto refresh = [&accounts, area](Context& context) {
    return Reply::of(
        to_json(accounts.refresh(area, context.body().required_string("refreshToken"))));
  };
  auto sign_out = [&accounts](Context& context) {
    accounts.sign_out(context.principal());
    return Reply::of({{"signedOut", true}});
  };
  auto profile = [&accounts](Context& context) {
    return Reply::of(to_json(accounts.profile(context.principal()), context.language));
  };
  router.add("POST", prefix + "/auth/login", area, Access::Public, sign_in);
  router.add("POST", prefix + "/login", area, Access::Public, sign_in);
  router.add("POST", prefix + "/auth/refresh-token", area, Access::Public, refresh);
  router.add("POST", prefix + "/refresh-token", area, Access::Public, refresh);
  router.add("POST", prefix + "/logout", area, Access::SignedIn, sign_out);
  router.add("POST", prefix + "/auth/logout", area, Access::SignedIn, sign_out);
  router.add("GET", prefix + "/profile", area, Access::SignedIn, profile);
}

}  // namespace tekrin::http

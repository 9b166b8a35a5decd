/*
 * Checks sign-in, token refresh, expiry, sign-out, password changes and the limit on failed
 * sign-ins through the HTTP interface of both account areas. The fixture shortens the lifetimes,
 * and the tests advance a clock instead of sleeping, so each advance must be read against the
 * values set in adjust(). Most expectations are a status and an error code; one test also looks
 * into the database to see what was stored. Tests that end a sign-in take a fresh one first, so
 * loop rounds do not disturb each other.
 */
#include <chrono>

#include "service_fixture.hpp"

namespace tekrin::testing {
namespace {

using namespace std::chrono_literals;

struct Account {
  std::string area;
  std::string user_name;
  std::string password;
  // The key in the sign-in answer's data under which the account's own record is found.
  std::string record_key;
};

const Account kAccounts[] = {
    {kOrganization, "demo-org", "demo-org-password", "organization"},
    {kEmergencyRoom, "er-central", "er-central-password", "emergencyRoom"},
};

// Short lifetimes and a short reuse grace; the tests move the clock past them.
class Sessions : public ServiceTest {
 protected:
  // The values depend on each other: the 1.5 s grace is shorter than the 2 s access lifetime, so a
  // step of 1.6 s passes the grace while an access token is still within its lifetime. Changing
  // one value means checking the advances in the tests below.
  void adjust(ServerOptions& options) override {
    options.settings.access_ttl = 2s;
    options.settings.refresh_grace = 1500ms;
    options.settings.sign_in_window = 1500ms;
  }
};

TEST_F(Sessions, SignInAnswersTokensAndTheAccountRecordButNoPassword) {
  for (const auto& account : kAccounts) {
    SCOPED_TRACE(account.area);
    auto answer = client_->post(account.area + "/auth/login",
                                {{"userName", account.user_name}, {"password", account.password}});
    ASSERT_EQ(answer.status, 200);
    expect_envelope(answer, true);
    const auto& data = answer.body["data"];
    // Six bits go into a character, and 256 / 6 rounds up to 43, so the token carries no padding.
    EXPECT_EQ(data["accessToken"].get<std::string>().size(), 43u);  // 256 bits, base64url
    EXPECT_EQ(data["refreshToken"].get<std::string>().size(), 43u);
    EXPECT_NE(data["accessToken"], data["refreshToken"]);
    EXPECT_EQ(data[account.record_key]["userName"], account.user_name);
    // Searching the whole serialized answer also catches a password field or hash nested deep
    // inside the account record.
    EXPECT_EQ(answer.body.dump().find("password"), std::string::npos);
    EXPECT_EQ(answer.body.dump().find("$argon2"), std::string::npos);

    auto profile = client_->get(account.area + "/profile", data["accessToken"]);
    ASSERT_EQ(profile.status, 200);
    EXPECT_EQ(profile.body["data"]["id"], data[account.record_key]["id"]);
  }
}

TEST_F(Sessions, TokensAreStoredOnlyAsDigests) {
  auto data = client_->sign_in(kOrganization, "demo-org", "demo-org-password");
  auto db = database().acquire();
  const auto access = data["accessToken"].get<std::string>();
  EXPECT_EQ(db->count("SELECT count(*) FROM tokens WHERE hash = ?", {access}), 0);
  // Shows that the zero above does not come from an empty table.
  EXPECT_GE(db->count("SELECT count(*) FROM tokens"), 2);
  auto hash = db->row("SELECT password_hash FROM organizations WHERE user_name = 'demo-org'");
  EXPECT_EQ(hash->text("password_hash").rfind("$argon2id$", 0), 0u);
}

TEST_F(Sessions, WrongCredentialsAre401AndTheRoomAreaSaysInvalidCredentials) {
  struct Attempt {
    std::string area;
    std::string user_name;
    std::string password;
  };
  // Each pair of area and name occurs once, which stays below the five failures that would turn
  // the answer into 429. An unknown name must get the same code as a wrong password.
  const Attempt attempts[] = {
      {kOrganization, "demo-org", "wrong-password"},
      {kOrganization, "nobody", "demo-org-password"},
      {kOrganization, "er-central", "er-central-password"},  // right pair, wrong area
      {kEmergencyRoom, "er-central", "wrong-password"},
      {kEmergencyRoom, "demo-org", "demo-org-password"},
  };
  for (const auto& attempt : attempts) {
    SCOPED_TRACE(attempt.area + " " + attempt.user_name);
    auto answer = client_->post(attempt.area + "/auth/login",
                                {{"userName", attempt.user_name}, {"password", attempt.password}});
    expect_failure(answer, 401, "INVALID_CREDENTIALS");
    if (attempt.area == kEmergencyRoom) {
      EXPECT_EQ(answer.body.value("message", ""), "Invalid credentials");
    } else {
      EXPECT_FALSE(answer.body.contains("message"));
    }
  }
}

TEST_F(Sessions, ExpiredUnknownAndOtherAreaAccessTokensAre401) {
  const auto organization = organization_token();
  const auto room = emergency_room_token();
  expect_failure(client_->get(kEmergencyRoom + "/reports/general", organization), 401,
                 "UNAUTHORIZED");
  expect_failure(client_->get(kOrganization + "/reports", room), 401, "UNAUTHORIZED");
  expect_failure(client_->get(kOrganization + "/reports", "made-up-token"), 401, "UNAUTHORIZED");
  expect_failure(client_->get(kOrganization + "/reports"), 401, "UNAUTHORIZED");
  // The token itself is valid; it is refused because it comes under the Basic scheme.
  auto basic = client_->send("GET", kOrganization + "/reports", "", "",
                             {{"Authorization", "Basic " + organization}});
  expect_failure(basic, 401, "UNAUTHORIZED");

  // The token must still work just before the clock moves. Otherwise the 401 after 2.1 s, past the
  // 2 s lifetime, would not show an expiry.
  EXPECT_EQ(client_->get(kOrganization + "/reports", organization).status, 200);
  clock_->advance(2100ms);
  auto expired = client_->get(kOrganization + "/reports", organization);
  expect_failure(expired, 401, "UNAUTHORIZED");
  EXPECT_EQ(expired.header("WWW-Authenticate"), "Bearer");
}

TEST_F(Sessions, RefreshRotatesThePairAndTheRetiredTokenHasAShortGrace) {
  for (const auto& account : kAccounts) {
    // Both paths must behave alike, and each round signs in anew because the round before ended
    // its sign-in.
    for (const std::string refresh_path : {"/auth/refresh-token", "/refresh-token"}) {
      SCOPED_TRACE(account.area + refresh_path);
      auto sign_in = client_->sign_in(account.area, account.user_name, account.password);
      const auto first = sign_in["refreshToken"].get<std::string>();

      auto rotated = client_->post(account.area + refresh_path, {{"refreshToken", first}});
      ASSERT_EQ(rotated.status, 200);
      expect_envelope(rotated, true);
      const auto second = rotated.body["data"]["refreshToken"].get<std::string>();
      const auto access = rotated.body["data"]["accessToken"].get<std::string>();
      EXPECT_NE(second, first);
      EXPECT_EQ(client_->get(account.area + "/profile", access).status, 200);

      // Calls that raced with the first refresh still get a working pair.
      auto concurrent = client_->post(account.area + refresh_path, {{"refreshToken", first}});
      ASSERT_EQ(concurrent.status, 200);
      EXPECT_EQ(
          client_->get(account.area + "/profile", concurrent.body["data"]["accessToken"]).status,
          200);

      // After the grace, the retired token ends the whole sign-in.
      clock_->advance(1600ms);
      // The order matters. Presenting the retired first token is what ends the sign-in; second was
      // never spent, so its refusal right after shows that the newer pair went with it.
      expect_failure(client_->post(account.area + refresh_path, {{"refreshToken", first}}), 401,
                     "INVALID_REFRESH_TOKEN");
      expect_failure(client_->post(account.area + refresh_path, {{"refreshToken", second}}), 401,
                     "INVALID_REFRESH_TOKEN");
      // Only 1.6 s of the 2 s access lifetime have passed, so this 401 comes from the ended
      // sign-in and not from expiry.
      EXPECT_EQ(client_->get(account.area + "/profile", sign_in["accessToken"]).status, 401);
    }
  }
}

TEST_F(Sessions, RefreshTokensAreBoundToTheirArea) {
  auto organization = client_->sign_in(kOrganization, "demo-org", "demo-org-password");
  expect_failure(client_->post(kEmergencyRoom + "/auth/refresh-token",
                               {{"refreshToken", organization["refreshToken"]}}),
                 401, "INVALID_REFRESH_TOKEN");
  // An access token is no refresh token.
  expect_failure(client_->post(kOrganization + "/auth/refresh-token",
                               {{"refreshToken", organization["accessToken"]}}),
                 401, "INVALID_REFRESH_TOKEN");
  // The refused attempts did not spend it.
  EXPECT_EQ(client_
                ->post(kOrganization + "/auth/refresh-token",
                       {{"refreshToken", organization["refreshToken"]}})
                .status,
            200);
}

TEST_F(Sessions, ExpiredRefreshTokenIsRefused) {
  // The sign-in has to follow the restart so that its refresh token gets the 1 s lifetime, which
  // the 1.1 s step then passes.
  restart_with([](ServerOptions& options) { options.settings.refresh_ttl = 1s; });
  auto data = client_->sign_in(kEmergencyRoom, "er-central", "er-central-password");
  clock_->advance(1100ms);
  expect_failure(client_->post(kEmergencyRoom + "/auth/refresh-token",
                               {{"refreshToken", data["refreshToken"]}}),
                 401, "INVALID_REFRESH_TOKEN");
}

TEST_F(Sessions, SignOutRevokesTheSignInOnly) {
  for (const auto& account : kAccounts) {
    SCOPED_TRACE(account.area);
    // Two sign-ins of one account: logging out with the second must end both of its tokens and
    // leave the first working.
    auto kept = client_->sign_in(account.area, account.user_name, account.password);
    auto ended = client_->sign_in(account.area, account.user_name, account.password);
    auto answer = client_->send("POST", account.area + "/logout", "", ended["accessToken"]);
    ASSERT_EQ(answer.status, 200);
    expect_envelope(answer, true);
    EXPECT_EQ(client_->get(account.area + "/profile", ended["accessToken"]).status, 401);
    expect_failure(client_->post(account.area + "/auth/refresh-token",
                                 {{"refreshToken", ended["refreshToken"]}}),
                   401, "INVALID_REFRESH_TOKEN");
    EXPECT_EQ(client_->get(account.area + "/profile", kept["accessToken"]).status, 200);
    // A second logout is refused because its access token no longer counts.
    EXPECT_EQ(client_->send("POST", account.area + "/logout", "", ended["accessToken"]).status,
              401);
  }
}

TEST_F(Sessions, FiveFailuresHoldTheNameBackWithAShortRetryAfterUntilTheWindowPasses) {
  const json wrong = {{"userName", "er-central"}, {"password", "wrong-password"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(client_->post(kEmergencyRoom + "/auth/login", wrong).status, 401);
  }
  // The password is right, so only the earlier failures can refuse it. The changed letter case
  // shows that the count does not depend on how the name is capitalized.
  auto held = client_->post(kEmergencyRoom + "/auth/login",
                            {{"userName", "ER-Central"}, {"password", "er-central-password"}});
  expect_failure(held, 429, "TOO_MANY_ATTEMPTS");
  // The header is in whole seconds. With a window of 1.5 s, 2 is the wait rounded up, and 0 would
  // invite a retry at once.
  const int retry_after = std::stoi(held.header("Retry-After"));
  EXPECT_GE(retry_after, 1);
  EXPECT_LE(retry_after, 2);
  // Other names and the other area are not held back.
  EXPECT_EQ(
      client_->sign_in(kOrganization, "demo-org", "demo-org-password").contains("accessToken"),
      true);
  EXPECT_EQ(
      client_->sign_in(kEmergencyRoom, "er-north", "er-north-password").contains("accessToken"),
      true);

  clock_->advance(1600ms);
  auto after = client_->post(kEmergencyRoom + "/auth/login",
                             {{"userName", "er-central"}, {"password", "er-central-password"}});
  EXPECT_EQ(after.status, 200);
}

TEST_F(Sessions, ChangedPasswordsSignInWithTheNewOneOnly) {
  const auto token = organization_token();
  // The access token is valid here, so a wrong old password is answered with 400 and not with 401.
  auto change = client_->put(kOrganization + "/change-password",
                             {{"oldPassword", "not-it"}, {"newPassword", "brand-new-pass"}}, token);
  expect_failure(change, 400, "WRONG_PASSWORD");
  change = client_->put(kOrganization + "/change-password",
                        {{"oldPassword", "demo-org-password"}, {"newPassword", "brand-new-pass"}},
                        token);
  EXPECT_EQ(change.status, 200);
  EXPECT_EQ(client_
                ->post(kOrganization + "/auth/login",
                       {{"userName", "demo-org"}, {"password", "demo-org-password"}})
                .status,
            401);
  client_->sign_in(kOrganization, "demo-org", "brand-new-pass");

  // The organization resets a room's password without giving the old one. It uses the token from
  // before its own password change, which must still be accepted. Room 2 is er-north, as the
  // sign-in below shows.
  auto reset = client_->patch(kOrganization + "/emergency-rooms/2/password",
                              {{"password", "North-Room-2"}}, token);
  EXPECT_EQ(reset.status, 200);
  client_->sign_in(kEmergencyRoom, "er-north", "North-Room-2");
}

}  // namespace
}  // namespace tekrin::testing

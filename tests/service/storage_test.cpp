/*
 * Checks the storage layer and the demo data against real SQLite files. Each test opens a Database
 * on a path under its own TemporaryDirectory, takes a connection with acquire() and runs SQL
 * through it, so rows from one test do not reach another. Opening is itself under test: the
 * constructor must bring an old file up to date and must throw StorageError for one it cannot use.
 * Tests that open the same path twice put the first Database in an inner block, so that it is gone
 * before the second opens.
 */
#include <sodium.h>

#include <fstream>
#include <sstream>

#include "demo/demo_data.hpp"
#include "domain/credentials.hpp"
#include "service_fixture.hpp"
#include "storage/column_update.hpp"
#include "storage/database.hpp"
#include "storage/schema.hpp"

namespace tekrin::testing {
namespace {

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opens a new file, which gets the newest schema, takes away what later versions added, and opens
// it again so that the migration has real work to do.
TEST(Storage, AnOlderFileIsMigratedAtStartAndKeepsItsData) {
  TemporaryDirectory directory;
  const auto path = (directory.path() / "old.db").string();
  {
    storage::Database database(path);
    auto db = database.acquire();
    db->run("INSERT INTO emergency_room_types VALUES (1, 'General', 'عام')");
    // Step the file back to the first schema version.
    for (const char* index :
         {"cases_by_room_time", "cases_by_room_status_time", "cases_by_room_hospital_time",
          "cases_by_room_hospital_status_time", "physicians_by_room", "rooms_by_organization",
          "hospitals_by_organization", "sessions_by_account", "tokens_by_session"}) {
      // There is no IF EXISTS, so SQLite reports an error if an index in this list is no longer
      // part of the schema.
      db->exec(std::string("DROP INDEX ") + index);
    }
    for (const char* trigger :
         {"case_counts_after_insert", "case_counts_after_delete", "case_counts_after_update"}) {
      db->exec(std::string("DROP TRIGGER ") + trigger);
    }
    // With this table gone, the totals checked at the end can only come from the second opening.
    db->exec("DROP TABLE case_counts");
    db->exec("DROP TABLE failed_attempts");
    // SQLite keeps user_version in the file itself, so the value outlives this connection and is
    // there for the next opening to read.
    db->exec("PRAGMA user_version = 1");
    // Parents go in before the rows that refer to them, because foreign keys are enforced. The
    // three cases give two tallies: two ADMITTED in hospital 1, and one CANCELLED with no
    // hospital.
    db->exec(
        "INSERT INTO organizations (id, user_name, password_hash, name_en, name_ar, created_at) "
        "VALUES (1, 'o', 'h', 'O', 'O', 0);"
        "INSERT INTO hospitals (id, organization_id, name_en, name_ar) VALUES (1, 1, 'H', 'H');"
        "INSERT INTO emergency_rooms (id, organization_id, hospital_id, standard_type_id, "
        "user_name, password_hash, latitude, longitude, created_at) "
        "VALUES (1, 1, 1, 1, 'r', 'h', 0, 0, 0);"
        "INSERT INTO emergency_cases (emergency_room_id, hospital_id, status, created_at, "
        "updated_at) VALUES (1, 1, 'ADMITTED', 0, 0), (1, 1, 'ADMITTED', 1, 1), "
        "(1, NULL, 'CANCELLED', 2, 2)");
  }
  storage::Database database(path);
  EXPECT_EQ(database.schema_version(), storage::latest_schema_version(storage::Engine::Sqlite));
  auto db = database.acquire();
  EXPECT_EQ(db->count("SELECT count(*) FROM sqlite_master WHERE name = 'cases_by_room_time'"), 1);
  EXPECT_EQ(db->row("SELECT name_ar FROM emergency_room_types WHERE id = 1")->text("name_ar"),
            "عام");
  // Case totals are tallied from the cases the file already held.
  EXPECT_EQ(db->count("SELECT total FROM case_counts WHERE emergency_room_id = 1 AND "
                      "hospital_key = 1 AND status = 'ADMITTED'"),
            2);
  // A case with a NULL hospital is tallied under key 0, so the one CANCELLED case gives a total of
  // 1.
  EXPECT_EQ(db->count("SELECT total FROM case_counts WHERE hospital_key = 0"), 1);
  EXPECT_EQ(db->row("PRAGMA journal_mode")->text("journal_mode"), "wal");
  // SQLite keeps this setting per connection and not in the file, so it has to be switched on
  // again at each opening.
  EXPECT_EQ(db->count("PRAGMA foreign_keys"), 1);
}

TEST(Storage, FilesItCannotUseAreRefusedAndLeftUntouched) {
  TemporaryDirectory directory;
  const auto garbage = directory.path() / "garbage.db";
  // The unnamed stream closes at the end of this statement, so all 4096 bytes are on disk before
  // they are read back. They lack the header that starts an SQLite file.
  std::ofstream(garbage) << std::string(4096, 'x');
  const auto before = contents(garbage);
  try {
    storage::Database database(garbage.string());
    // Reached only if the constructor returned without throwing.
    ADD_FAILURE() << "a file that is no database was opened";
  } catch (const storage::StorageError& error) {
    // The message has to name the path, so that a user can tell which file was refused.
    EXPECT_NE(std::string(error.what()).find(garbage.string()), std::string::npos);
  }
  EXPECT_EQ(contents(garbage), before);

  const auto newer = (directory.path() / "newer.db").string();
  {
    storage::Database database(newer);
    // 99 stands for a schema newer than this program knows. The connection is handed back at the
    // end of the statement, before the Database closes.
    database.acquire()->exec("PRAGMA user_version = 99");
  }
  EXPECT_THROW(storage::Database database(newer), storage::StorageError);
}

TEST(Storage, ForeignKeysKeepRecordsConsistent) {
  TemporaryDirectory directory;
  storage::Database database((directory.path() / "keys.db").string());
  auto db = database.acquire();
  // No organization 42 was inserted, so the reference has nothing to point to.
  EXPECT_THROW(
      db->run("INSERT INTO hospitals (organization_id, name_en, name_ar) VALUES (42, 'x', 'y')"),
      storage::StorageError);
  EXPECT_THROW(db->run("INSERT INTO emergency_cases (emergency_room_id, status, created_at, "
                       "updated_at) VALUES (1, 'LOST', 0, 0)"),
               storage::StorageError);
}

TEST(Storage, RowsAreReadByColumnNameAndAnUnknownOrDoubledNameIsRefused) {
  TemporaryDirectory directory;
  storage::Database database((directory.path() / "names.db").string());
  auto db = database.acquire();
  db->run("INSERT INTO emergency_room_types VALUES (7, 'Trauma', 'إصابات')");
  // The columns come in another order than in the table and under new names, so reading by
  // position or by table name would fail the checks below.
  auto row =
      db->row("SELECT name_ar AS arabic, id AS id, name_en AS english FROM emergency_room_types");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->integer("id"), 7);
  EXPECT_EQ(row->text("english"), "Trauma");
  EXPECT_EQ(row->text("arabic"), "إصابات");
  // A name the query did not give is an error, never some other column's value.
  EXPECT_THROW(row->text("name_en"), storage::StorageError);
  // Both columns are called id, so a read by name could not tell them apart. The table holds one
  // row, so the join yields one row and the refusal is not due to an empty result.
  EXPECT_THROW(db->rows("SELECT t.id, u.id FROM emergency_room_types t, emergency_room_types u"),
               storage::StorageError);
  // count() takes a single value, so a query with two columns is refused.
  EXPECT_THROW(db->count("SELECT id, name_en FROM emergency_room_types"), storage::StorageError);
  EXPECT_EQ(db->count("SELECT count(*) FROM emergency_room_types"), 1);
}

TEST(Storage, AColumnUpdateSetsOnlyTheColumnsGivenAndOnlyFromItsList) {
  TemporaryDirectory directory;
  storage::Database database((directory.path() / "update.db").string());
  auto db = database.acquire();
  db->exec(
      "INSERT INTO organizations (id, user_name, password_hash, name_en, name_ar, email, phone, "
      "created_at) VALUES (1, 'o', 'hash', 'Old', 'قديم', 'old@example.org', '123', 0), "
      "(2, 'p', 'hash', 'Other', 'آخر', NULL, NULL, 0)");
  const std::optional<std::string> absent;
  // The absent e-mail leaves its column out of the update instead of setting it to NULL. Only row
  // 1 is addressed, so one changed row is expected.
  const auto changed = storage::ColumnUpdate("organizations", {"name_en", "email", "phone"})
                           .set("name_en", std::string("New"))
                           .set_if_present("email", absent)
                           .set_if_present("phone", std::optional<std::string>("456"))
                           .apply(*db, std::int64_t{1});
  EXPECT_EQ(changed, 1);
  auto row = db->row(
      "SELECT name_en AS name_en, name_ar AS name_ar, email AS email, phone AS phone "
      "FROM organizations WHERE id = 1");
  EXPECT_EQ(row->text("name_en"), "New");
  EXPECT_EQ(row->text("name_ar"), "قديم");
  EXPECT_EQ(row->text("email"), "old@example.org");
  EXPECT_EQ(row->text("phone"), "456");
  EXPECT_EQ(db->count("SELECT count(*) FROM organizations WHERE id = 2 AND name_en = 'Other'"), 1);

  // A column outside the list is refused before any statement is written.
  storage::ColumnUpdate narrow("organizations", {"name_en"});
  EXPECT_THROW(narrow.set("password_hash", std::string("stolen")), storage::StorageError);
  // This text begins with a listed column but is not equal to one. Pasted into a SET clause it
  // would assign two columns, so names must match the list as a whole.
  EXPECT_THROW(narrow.set("name_en = 'x', password_hash", std::string("stolen")),
               storage::StorageError);
  EXPECT_TRUE(narrow.empty());
  // The refused calls left nothing to set, so apply() reports 0 rows and both password hashes stay
  // as they were.
  EXPECT_EQ(narrow.apply(*db, std::int64_t{1}), 0);
  EXPECT_EQ(db->count("SELECT count(*) FROM organizations WHERE password_hash = 'hash'"), 2);
}

TEST(Storage, ArrivalsGoToTheRoomsInTurnAndARoomCreatedLaterJoinsTheTurn) {
  TemporaryDirectory directory;
  const auto path = directory.path() / "arrivals.db";
  // Works on a copy, so the added room and cases do not end up in the shared template.
  std::filesystem::copy_file(demo_template(), path);
  storage::Database database(path.string());
  auto db = database.acquire();
  std::vector<std::int64_t> rooms;
  for (const auto& row : db->rows("SELECT id AS id FROM emergency_rooms ORDER BY id")) {
    rooms.push_back(row.integer("id"));
  }
  ASSERT_EQ(rooms.size(), 5U);

  std::mt19937 random(7);
  std::vector<std::int64_t> served;
  std::int64_t previous = 0;
  // Passes the room served last into the next call, which is how the turn moves on. The 0 at the
  // start means that no room has been served yet.
  auto arrive = [&] {
    const auto arrival = demo::add_arrival(*db, domain::now_seconds(), random, previous);
    previous = arrival.room_id;
    served.push_back(arrival.room_id);
    auto added = db->row(
        "SELECT emergency_room_id AS room, status AS status, specialist_id IS NULL AS free, "
        "queue_number IS NULL AS unqueued FROM emergency_cases WHERE id = ?",
        {arrival.case_id});
    ASSERT_TRUE(added) << arrival.case_id;
    EXPECT_EQ(added->integer("room"), arrival.room_id);
    EXPECT_EQ(added->text("status"), "AWAITING_RESPONSE");
    EXPECT_EQ(added->integer("free"), 1);
    EXPECT_EQ(added->integer("unqueued"), 1);
  };
  arrive();
  arrive();
  db->run(
      "INSERT INTO emergency_rooms (organization_id, hospital_id, standard_type_id, user_name, "
      "password_hash, latitude, longitude, created_at) SELECT organization_id, hospital_id, "
      "standard_type_id, 'er-late', password_hash, latitude, longitude, created_at "
      "FROM emergency_rooms WHERE id = ?",
      {rooms[0]});
  const auto late = db->last_insert_id();
  for (int i = 0; i < 5; ++i) arrive();

  // Two arrivals take rooms 0 and 1, then the late room is added. The next five take rooms 2, 3, 4
  // and the late one, then wrap round to room 0.
  const std::vector<std::int64_t> expected = {rooms[0], rooms[1], rooms[2], rooms[3],
                                              rooms[4], late,     rooms[0]};
  EXPECT_EQ(served, expected);
}

TEST(Storage, DemoAccountsKeepFullCostHashesOfTheirPublishedPasswords) {
  TemporaryDirectory directory;
  storage::Database database((directory.path() / "demo.db").string());
  auto db = database.acquire();
  ASSERT_TRUE(
      demo::seed_demo_data(*db, domain::now_seconds(), demo::DemoPasswordHashes::ReadyMade));
  auto accounts = db->rows(
      "SELECT user_name, password_hash FROM organizations UNION ALL "
      "SELECT user_name, password_hash FROM emergency_rooms ORDER BY user_name");
  // Fixes the number of accounts, so that the loop below cannot pass by running over an empty
  // list.
  ASSERT_EQ(accounts.size(), 6u);
  for (const auto& account : accounts) {
    const auto name = account.text("user_name");
    const auto hash = account.text("password_hash");
    EXPECT_TRUE(domain::verify_password(hash, name + "-password")) << name;
    // One extra letter must fail, which shows that the check does not accept just anything.
    EXPECT_FALSE(domain::verify_password(hash, name + "-passwords")) << name;
    // No cheaper than a password a user sets.
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                             crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0)
        << name;
  }
}

TEST(Storage, AnArrivalWithNoRoomAddsNothing) {
  TemporaryDirectory directory;
  storage::Database database((directory.path() / "empty.db").string());
  auto db = database.acquire();
  std::mt19937 random(7);
  // Passes 3 as the room served last although there are no rooms. Zero ids in the result tell the
  // caller that nothing was added.
  const auto arrival = demo::add_arrival(*db, domain::now_seconds(), random, 3);
  EXPECT_EQ(arrival.case_id, 0);
  EXPECT_EQ(arrival.room_id, 0);
  EXPECT_EQ(db->count("SELECT count(*) FROM emergency_cases"), 0);
}

}  // namespace
}  // namespace tekrin::testing

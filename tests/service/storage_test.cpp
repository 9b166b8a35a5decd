#include <fstream>
#include <sstream>

#include "service_fixture.hpp"
#include "storage/database.hpp"
#include "storage/schema.hpp"

namespace tekrin::testing {
namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
      db->exec(std::string("DROP INDEX ") + index);
    }
    for (const char* trigger :
         {"case_counts_after_insert", "case_counts_after_delete", "case_counts_after_update"}) {
      db->exec(std::string("DROP TRIGGER ") + trigger);
    }
    db->exec("DROP TABLE case_counts");
    db->exec("PRAGMA user_version = 1");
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
  EXPECT_EQ(database.schemaVersion(), storage::latestSchemaVersion());
  auto db = database.acquire();
  EXPECT_EQ(db->count("SELECT count(*) FROM sqlite_master WHERE name = 'cases_by_room_time'"), 1);
  EXPECT_EQ(db->row("SELECT name_ar FROM emergency_room_types WHERE id = 1")->text(0), "عام");
  // Case totals are tallied from the cases the file already held.
  EXPECT_EQ(db->count("SELECT total FROM case_counts WHERE emergency_room_id = 1 AND "
                      "hospital_key = 1 AND status = 'ADMITTED'"),
            2);
  EXPECT_EQ(db->count("SELECT total FROM case_counts WHERE hospital_key = 0"), 1);
  EXPECT_EQ(db->row("PRAGMA journal_mode")->text(0), "wal");
  EXPECT_EQ(db->count("PRAGMA foreign_keys"), 1);
}

TEST(Storage, FilesItCannotUseAreRefusedAndLeftUntouched) {
  TemporaryDirectory directory;
  const auto garbage = directory.path() / "garbage.db";
  std::ofstream(garbage) << std::string(4096, 'x');
  const auto before = contents(garbage);
  try {
    storage::Database database(garbage.string());
    ADD_FAILURE() << "a file that is no database was opened";
  } catch (const storage::StorageError& error) {
    EXPECT_NE(std::string(error.what()).find(garbage.string()), std::string::npos);
  }
  EXPECT_EQ(contents(garbage), before);

  const auto newer = (directory.path() / "newer.db").string();
  {
    storage::Database database(newer);
    database.acquire()->exec("PRAGMA user_version = 99");
  }
  EXPECT_THROW(storage::Database database(newer), storage::StorageError);
}

TEST(Storage, ForeignKeysKeepRecordsConsistent) {
  TemporaryDirectory directory;
  storage::Database database((directory.path() / "keys.db").string());
  auto db = database.acquire();
  EXPECT_THROW(
      db->run("INSERT INTO hospitals (organization_id, name_en, name_ar) VALUES (42, 'x', 'y')"),
      storage::StorageError);
  EXPECT_THROW(db->run("INSERT INTO emergency_cases (emergency_room_id, status, created_at, "
                       "updated_at) VALUES (1, 'LOST', 0, 0)"),
               storage::StorageError);
}

}  // namespace
}  // namespace tekrin::testing

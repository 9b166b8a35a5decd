/*
 * Builds and upgrades the tables of a SQLite database by running SQL scripts in order. The file's
 * user_version tells how many scripts it has had, so migrate_sqlite starts at that index and stops
 * at the end of the array. A new file reads 0 and gets them all; one at the newest version is left
 * as it is. Later scripts build on the tables and indexes of earlier ones, so their order must not
 * change once databases exist.
 */
#include "storage/schema.hpp"

#include <array>
#include <string>

#include "storage/database.hpp"

namespace tekrin::storage {
namespace {

// The script at index n takes a database from version n to n + 1, so a new one goes at the end and
// the array size grows with it. In case_counts a missing hospital is 0 because NULLs never
// conflict in a unique key, which the upsert depends on; no hospital may therefore have id 0. When
// an ADMITTED case in room 3 loses hospital 7, even through ON DELETE SET NULL, (3, 7, ADMITTED)
// drops by 1 and (3, 0, ADMITTED) gains 1. Rows that reach 0 stay.
constexpr std::array<const char*, 4> kSqliteMigrations = {
    R"sql(
CREATE TABLE subscription_plans (
  id INTEGER PRIMARY KEY,
  name_en TEXT NOT NULL,
  name_ar TEXT NOT NULL,
  max_emergency_rooms INTEGER NOT NULL,
  duration_days INTEGER NOT NULL
);
CREATE TABLE organizations (
  id INTEGER PRIMARY KEY,
  user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  name_en TEXT NOT NULL,
  name_ar TEXT NOT NULL,
  email TEXT,
  phone TEXT,
  subscription_plan_id INTEGER REFERENCES subscription_plans(id),
  subscription_expires_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE TABLE hospitals (
  id INTEGER PRIMARY KEY,
  organization_id INTEGER NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  name_en TEXT NOT NULL,
  name_ar TEXT NOT NULL,
  latitude REAL,
  longitude REAL
);
CREATE TABLE emergency_room_types (
  id INTEGER PRIMARY KEY,
  name_en TEXT NOT NULL,
  name_ar TEXT NOT NULL
);
CREATE TABLE emergency_rooms (
  id INTEGER PRIMARY KEY,
  organization_id INTEGER NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  hospital_id INTEGER NOT NULL REFERENCES hospitals(id) ON DELETE CASCADE,
  standard_type_id INTEGER NOT NULL REFERENCES emergency_room_types(id),
  user_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,
  latitude REAL NOT NULL,
  longitude REAL NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE physicians (
  id INTEGER PRIMARY KEY,
  emergency_room_id INTEGER NOT NULL REFERENCES emergency_rooms(id) ON DELETE CASCADE,
  hospital_id INTEGER REFERENCES hospitals(id) ON DELETE SET NULL,
  dr_name TEXT NOT NULL,
  specialty_name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE patients (
  id INTEGER PRIMARY KEY,
  national_id TEXT,
  date_of_birth TEXT,
  first_name_en TEXT, last_name_en TEXT,
  first_name_ar TEXT, last_name_ar TEXT
);
CREATE TABLE family_members (
  id INTEGER PRIMARY KEY,
  patient_id INTEGER NOT NULL REFERENCES patients(id) ON DELETE CASCADE,
  age INTEGER,
  first_name_en TEXT, last_name_en TEXT,
  first_name_ar TEXT, last_name_ar TEXT
);
CREATE TABLE emergency_cases (
  id INTEGER PRIMARY KEY,
  emergency_room_id INTEGER NOT NULL REFERENCES emergency_rooms(id) ON DELETE CASCADE,
  hospital_id INTEGER REFERENCES hospitals(id) ON DELETE SET NULL,
  patient_id INTEGER REFERENCES patients(id) ON DELETE SET NULL,
  family_member_id INTEGER REFERENCES family_members(id) ON DELETE SET NULL,
  specialist_id INTEGER REFERENCES physicians(id) ON DELETE SET NULL,
  status TEXT NOT NULL CHECK (status IN ('CANCELLED', 'REJECTED', 'ADMITTED', 'WAITING_INSIDE',
                                         'WAITING_OUTSIDE', 'AWAITING_RESPONSE')),
  queue_number INTEGER,
  symptoms TEXT,
  location TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  area TEXT NOT NULL,
  account_id INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  revoked_at INTEGER
);
CREATE TABLE tokens (
  hash TEXT PRIMARY KEY,
  session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('access', 'refresh')),
  expires_at INTEGER NOT NULL,
  retired_at INTEGER
) WITHOUT ROWID;
)sql",
    R"sql(
CREATE INDEX cases_by_room_time ON emergency_cases(emergency_room_id, created_at);
CREATE INDEX cases_by_room_status ON emergency_cases(emergency_room_id, status);
CREATE INDEX physicians_by_room ON physicians(emergency_room_id, created_at);
CREATE INDEX rooms_by_organization ON emergency_rooms(organization_id);
CREATE INDEX hospitals_by_organization ON hospitals(organization_id);
CREATE INDEX sessions_by_account ON sessions(area, account_id);
CREATE INDEX tokens_by_session ON tokens(session_id);
)sql",
    // Case lists are read newest first under any mix of the status and
    // hospital filters, and their totals are kept by triggers: counting a big
    // room's cases on every page read would cost more than the page itself.
    R"sql(
DROP INDEX cases_by_room_status;
CREATE INDEX cases_by_room_status_time ON emergency_cases(emergency_room_id, status, created_at);
CREATE INDEX cases_by_room_hospital_time
  ON emergency_cases(emergency_room_id, hospital_id, created_at);
CREATE INDEX cases_by_room_hospital_status_time
  ON emergency_cases(emergency_room_id, hospital_id, status, created_at);
CREATE TABLE case_counts (
  emergency_room_id INTEGER NOT NULL,
  hospital_key INTEGER NOT NULL,  -- the hospital's id, 0 for none
  status TEXT NOT NULL,
  total INTEGER NOT NULL,
  PRIMARY KEY (emergency_room_id, hospital_key, status)
) WITHOUT ROWID;
INSERT INTO case_counts
  SELECT emergency_room_id, coalesce(hospital_id, 0), status, count(*) FROM emergency_cases
  GROUP BY 1, 2, 3;
CREATE TRIGGER case_counts_after_insert AFTER INSERT ON emergency_cases BEGIN
  INSERT INTO case_counts VALUES (NEW.emergency_room_id, coalesce(NEW.hospital_id, 0), NEW.status, 1)
    ON CONFLICT DO UPDATE SET total = total + 1;
END;
CREATE TRIGGER case_counts_after_delete AFTER DELETE ON emergency_cases BEGIN
  UPDATE case_counts SET total = total - 1
    WHERE emergency_room_id = OLD.emergency_room_id AND hospital_key = coalesce(OLD.hospital_id, 0)
      AND status = OLD.status;
END;
CREATE TRIGGER case_counts_after_update AFTER UPDATE OF emergency_room_id, hospital_id, status
  ON emergency_cases BEGIN
  UPDATE case_counts SET total = total - 1
    WHERE emergency_room_id = OLD.emergency_room_id AND hospital_key = coalesce(OLD.hospital_id, 0)
      AND status = OLD.status;
  INSERT INTO case_counts VALUES (NEW.emergency_room_id, coalesce(NEW.hospital_id, 0), NEW.status, 1)
    ON CONFLICT DO UPDATE SET total = total + 1;
END;
)sql",
    // Failed password checks live in the database, so every process that
    // serves it holds a name back after the same failures.
    R"sql(
CREATE TABLE failed_attempts (
  attempt_key TEXT NOT NULL,
  failed_at INTEGER NOT NULL
);
CREATE INDEX failed_attempts_by_key ON failed_attempts(attempt_key, failed_at);
)sql",
};

}  // namespace

// The newest version is the number of scripts: with four, a finished database stores 4 although
// the last index run was 3.
int latest_sqlite_schema_version() { return static_cast<int>(kSqliteMigrations.size()); }

// Each step commits by itself, so if a later one throws, the earlier ones stay and the next call
// goes on from the version they stored. SqliteConnection switches foreign keys on, and that cannot
// change inside a transaction, so a script that dropped a parent table would also carry out ON
// DELETE actions on its child rows.
void migrate_sqlite(Connection& connection) {
  const auto current = static_cast<int>(connection.count("PRAGMA user_version"));
  // Without this check the loop would simply not run, and the service would carry on with tables
  // it does not know.
  if (current > latest_sqlite_schema_version()) {
    throw StorageError("the database was written by a newer tekrin-service (schema version " +
                       std::to_string(current) + ")");
  }
  // A database at version 2 runs indexes 2 and 3, storing 3 and then 4.
  for (int version = current; version < latest_sqlite_schema_version(); ++version) {
    Transaction transaction(connection);
    // Needs exec, which runs every statement of the script; run would prepare only the first.
    connection.exec(kSqliteMigrations[static_cast<std::size_t>(version)]);
    connection.exec("PRAGMA user_version = " + std::to_string(version + 1));
    transaction.commit();
  }
}

}  // namespace tekrin::storage

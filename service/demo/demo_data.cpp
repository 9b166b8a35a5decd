/*
 * Fills an empty database with a demo organization and later adds single cases to it.
 * seed_demo_data writes plans and room types first, then the organization, hospitals, rooms,
 * physicians and cases, because later rows refer to the ids of earlier ones. add_arrival reuses
 * the same case builder for one new case. Each of the two works in one transaction and commits
 * only after its last insert. The helpers draw from the generator they are handed, so the order of
 * calls decides which data comes out.
 */
#include "demo/demo_data.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "domain/credentials.hpp"
#include "model/case_status.hpp"
#include "storage/database.hpp"

namespace tekrin::demo {

using storage::Connection;
using storage::Transaction;
using storage::Value;
namespace {

// One name in English and Arabic. A whole entry is picked at once, so the two spellings written to
// a row belong together.
struct Person {
  const char* first_en;
  const char* last_en;
  const char* first_ar;
  const char* last_ar;
};

constexpr std::array<Person, 24> kPeople = {{
    {"Ahmed", "Al-Harbi", "أحمد", "الحربي"},
    {"Fatimah", "Al-Qahtani", "فاطمة", "القحطاني"},
    {"Mohammed", "Al-Otaibi", "محمد", "العتيبي"},
    {"Noura", "Al-Shehri", "نورة", "الشهري"},
    {"Khalid", "Al-Dosari", "خالد", "الدوسري"},
    {"Sara", "Al-Zahrani", "سارة", "الزهراني"},
    {"Abdullah", "Al-Mutairi", "عبدالله", "المطيري"},
    {"Reem", "Al-Ghamdi", "ريم", "الغامدي"},
    {"Omar", "Al-Shammari", "عمر", "الشمري"},
    {"Huda", "Al-Anazi", "هدى", "العنزي"},
    {"Faisal", "Al-Subaie", "فيصل", "السبيعي"},
    {"Lama", "Al-Juhani", "لمى", "الجهني"},
    {"Saud", "Al-Rashidi", "سعود", "الرشيدي"},
    {"Maha", "Al-Harthi", "مها", "الحارثي"},
    {"Yousef", "Al-Malki", "يوسف", "المالكي"},
    {"Aisha", "Al-Balawi", "عائشة", "البلوي"},
    {"Turki", "Al-Yami", "تركي", "اليامي"},
    {"Hessa", "Al-Asmari", "حصة", "الأسمري"},
    {"Nasser", "Al-Saadi", "ناصر", "السعدي"},
    {"Amal", "Al-Omari", "أمل", "العمري"},
    {"Majed", "Al-Khaldi", "ماجد", "الخالدي"},
    {"Dana", "Al-Ruwaili", "دانة", "الرويلي"},
    {"Bandar", "Al-Enezi", "بندر", "العنزي"},
    {"Joud", "Al-Tamimi", "جود", "التميمي"},
}};

// English and Arabic texts share one list because both go into the same column, so the demo shows
// cases in either language.
constexpr std::array<const char*, 12> kSymptoms = {
    "Chest pain and shortness of breath",
    "High fever and vomiting",
    "Severe abdominal pain",
    "Broken arm after a fall",
    "Asthma attack",
    "Deep cut on the hand",
    "Dizziness and fainting",
    "Allergic reaction with swelling",
    "ألم شديد في الصدر",
    "حرارة مرتفعة وسعال",
    "صداع شديد وتشوش في الرؤية",
    "إصابة في الرأس بعد حادث سير",
};

constexpr std::array<const char*, 8> kLocations = {
    "Al Olaya, Riyadh",  "Al Malaz, Riyadh", "Al Nakheel, Riyadh", "King Fahd Road, Riyadh",
    "حي العليا، الرياض", "حي الملز، الرياض", "حي النخيل، الرياض",  "حي السليمانية، الرياض",
};

struct Room {
  const char* user_name;
  const char* password;
  const char* password_hash;
  int type;
  // Counts from 1 in the order of hospital_names, so 2 means hospitals[1], Al Olaya Medical
  // Center. The type above is the literal id of a row in emergency_room_types, 1 to 4.
  int hospital;
  double latitude;
  double longitude;
  int case_count;
};

// Hashes at full cost, whole on one line each.
// clang-format off
constexpr std::array<Room, 5> kRooms = {{
    {"er-central", "er-central-password", "$argon2id$v=19$m=65536,t=2,p=1$BFywBiO54qHAf9sO3jrIFQ$JXcb6K0uNTWTZvEeA+41ttKADuDApQmwWhwguOpUZiA",
     1, 2, 24.7136, 46.6753, 30},
    {"er-north", "er-north-password", "$argon2id$v=19$m=65536,t=2,p=1$xTxy0ufZZ4aYPKypUd7zdg$6sc5rfCN84qzXO9/O/qtnQp0/fahb6KOfjangbgw+Pg",
     1, 1, 24.7743, 46.6388, 14},
    {"er-pediatrics", "er-pediatrics-password", "$argon2id$v=19$m=65536,t=2,p=1$CSz/eTmVHtY53X4FRkwpfg$KY4vM6/Y9f9+2edvQdzz55AdWfUMGUgQiKVVDjT3eek",
     2, 2, 24.7050, 46.6850, 12},
    {"er-trauma", "er-trauma-password", "$argon2id$v=19$m=65536,t=2,p=1$k1YlNp5lP2y+amnDztjwgg$0y3NpYzLcUePgno6qS78jXTZBwpEBv1/B9OuMfsRoOU",
     3, 3, 24.6636, 46.7335, 14},
    {"er-maternity", "er-maternity-password", "$argon2id$v=19$m=65536,t=2,p=1$fQ1Z7oI1nZI8z9ybJ/Ouiw$9xi5yZkns19vXyOUGoAdqH0c9WmSiGLCuIglgnmBUVM",
     4, 1, 24.7400, 46.6500, 10},
}};
// clang-format on

struct Doctor {
  // Index into kRooms counting from 0, unlike the hospital below, which counts from 1. Reordering
  // kRooms moves the physicians to other rooms.
  int room;
  // Given separately because it can differ from the room's own hospital: room 0 belongs to
  // hospital 2 but also has physicians of hospitals 1 and 3.
  int hospital;
  const char* name;
  const char* specialty;
  int days_ago;
};

constexpr std::array<Doctor, 13> kDoctors = {{
    {0, 2, "Dr. Ahmed Al-Harbi", "Emergency Medicine", 0},
    {0, 2, "Dr. Layla Al-Faisal", "Cardiology", 2},
    {0, 2, "Dr. Omar Al-Qahtani", "Internal Medicine", 40},
    {0, 1, "Dr. Mona Al-Rashid", "Orthopedics", 120},
    {0, 3, "د. سلمان العتيبي", "جراحة عامة", 200},
    {1, 1, "Dr. Khalid Al-Dosari", "Emergency Medicine", 3},
    {1, 1, "Dr. Sara Al-Shehri", "Neurology", 90},
    {2, 2, "Dr. Hanan Al-Mutairi", "Pediatrics", 1},
    {2, 2, "Dr. Fahad Al-Zahrani", "Pediatric Surgery", 60},
    {3, 3, "Dr. Majed Al-Anazi", "Trauma Surgery", 5},
    {3, 3, "Dr. Reem Al-Ghamdi", "Anesthesiology", 150},
    {4, 1, "Dr. Noura Al-Subaie", "Obstetrics and Gynecology", 4},
    {4, 1, "Dr. Huda Al-Juhani", "Midwifery", 300},
}};

constexpr std::int64_t kDay = 24 * 3600;

template <typename T, std::size_t N>
const T& pick(const std::array<T, N>& items, std::mt19937& random) {
  // The distribution includes both ends, hence N - 1. The array must not be empty, or N - 1 would
  // wrap round to a huge index.
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

int between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

std::int64_t add_patient(Connection& db, std::mt19937& random) {
  const auto& person = pick(kPeople, random);
  // One digit, 1 or 2, followed by nine digits gives ten in all. The lower bound 100000000 keeps
  // the second part from coming out shorter.
  const std::string national_id =
      std::to_string(between(random, 1, 2)) + std::to_string(between(random, 100000000, 999999999));
  char birth[16];
  // Days stop at 28 so that every month drawn, February included, gives a real date.
  std::snprintf(birth, sizeof birth, "%04d-%02d-%02d", between(random, 1950, 2018),
                between(random, 1, 12), between(random, 1, 28));
  db.run(
      "INSERT INTO patients (national_id, date_of_birth, first_name_en, last_name_en, "
      "first_name_ar, last_name_ar) VALUES (?, ?, ?, ?, ?, ?)",
      {national_id, std::string(birth), person.first_en, person.last_en, person.first_ar,
       person.last_ar});
  // Read straight after the insert, before another insert on this connection can replace it.
  return db.last_insert_id();
}

Value add_family_member(Connection& db, std::int64_t patient_id, std::mt19937& random) {
  const auto& person = pick(kPeople, random);
  db.run(
      "INSERT INTO family_members (patient_id, age, first_name_en, last_name_en, "
      "first_name_ar, last_name_ar) VALUES (?, ?, ?, ?, ?, ?)",
      {patient_id, static_cast<std::int64_t>(between(random, 1, 85)), person.first_en,
       person.last_en, person.first_ar, person.last_ar});
  return db.last_insert_id();
}

std::int64_t add_case(Connection& db, std::int64_t room_id, Value hospital_id,
                      model::CaseStatus status, Value specialist_id, Value queue_number,
                      std::int64_t created_at, std::mt19937& random) {
  const auto patient_id = add_patient(db, random);
  // Zero is one of four equally likely draws, so about a quarter of the cases are for a family
  // member. The patient is inserted first because the family member's row carries the patient's
  // id.
  const Value family_member =
      between(random, 0, 3) == 0 ? add_family_member(db, patient_id, random) : Value(nullptr);
  db.run(
      "INSERT INTO emergency_cases (emergency_room_id, hospital_id, patient_id, "
      "family_member_id, specialist_id, status, queue_number, symptoms, location, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {room_id, hospital_id, patient_id, family_member, specialist_id,
       std::string(model::case_status_name(status)), queue_number, pick(kSymptoms, random),
       pick(kLocations, random), created_at, created_at});
  return db.last_insert_id();
}

// Older cases are settled; the last hours still have people waiting.
model::CaseStatus status_for(std::int64_t age, std::mt19937& random) {
  using enum model::CaseStatus;
  // Repeated entries act as weights: awaiting a response and waiting inside each have two chances
  // in six, waiting outside and admitted one each. Half of the settled list is admitted.
  static constexpr std::array<model::CaseStatus, 6> kFresh = {
      AwaitingResponse, WaitingInside, WaitingOutside, WaitingInside, Admitted, AwaitingResponse};
  static constexpr std::array<model::CaseStatus, 6> kSettled = {Admitted,  Admitted, Admitted,
                                                                Cancelled, Rejected, WaitingInside};
  // Age is in seconds, so the limit is 21600. A case exactly six hours old already counts as
  // settled.
  return age < 6 * 3600 ? pick(kFresh, random) : pick(kSettled, random);
}

// The demo passwords are published, so their hashes at full cost are kept ready-made (each
// holds its own salt and cost) instead of costing every fresh database about a second.
// Tests that ask for fast hashing get cheap hashes instead, as for any other password.
// clang-format off
constexpr const char* kOrganizationPasswordHash = "$argon2id$v=19$m=65536,t=2,p=1$QQBfO5ZpRe0xeUI3+bnZsA$5DDbI9Wy9ErOKj8zxhIUiWzI5uB23SK/yxLq637XIzo";
// clang-format on

std::string demo_password_hash(const char* password, const char* ready, DemoPasswordHashes hashes) {
  // The ready-made hash is returned without being checked against the password, so changing a demo
  // password means replacing its hash as well. In cheap mode the ready-made one is ignored.
  return hashes == DemoPasswordHashes::Cheap ? domain::hash_password_cheaply(password) : ready;
}

}  // namespace

bool seed_demo_data(Connection& db, std::int64_t now, DemoPasswordHashes hashes) {
  // Looked at inside the write transaction, so of several processes started
  // together on one empty database only the first seeds it.
  Transaction transaction(db);
  if (db.count("SELECT count(*) FROM organizations") > 0) return false;
  // A fixed seed repeats the same choices for each fresh database with the same build, while the
  // times still move with now. Adding or removing a draw changes all the data drawn after it.
  std::mt19937 random(20240601);
  // Ids are written out because the organization below refers to plan 2 and kRooms to types 1 to
  // 4. Conflicts are skipped since these rows may exist even when there is no organization.
  db.run(
      "INSERT INTO subscription_plans VALUES (1, 'Basic', 'الأساسية', 3, 30), "
      "(2, 'Standard', 'القياسية', 10, 365), (3, 'Enterprise', 'المؤسسية', 50, 365) "
      "ON CONFLICT DO NOTHING");
  db.run(
      "INSERT INTO emergency_room_types VALUES (1, 'General Emergency', 'طوارئ عامة'), "
      "(2, 'Pediatric Emergency', 'طوارئ الأطفال'), (3, 'Trauma Center', 'مركز الإصابات'), "
      "(4, 'Obstetric Emergency', 'طوارئ النساء والولادة') ON CONFLICT DO NOTHING");
  // The literal 2 is the Standard plan. Creation 400 days back puts the organization before its
  // rooms, at 380 days, and its physicians, at 300 days or less.
  db.run(
      "INSERT INTO organizations (user_name, password_hash, name_en, name_ar, email, phone, "
      "subscription_plan_id, subscription_expires_at, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, 2, ?, ?)",
      {"demo-org", demo_password_hash("demo-org-password", kOrganizationPasswordHash, hashes),
       "Riyadh Care Health Group", "مجموعة رعاية الرياض الصحية", "contact@demo-org.example",
       "+966 11 000 0000", now + 45 * kDay, now - 400 * kDay});
  const auto organization_id = db.last_insert_id();

  const std::array<std::array<const char*, 2>, 3> hospital_names = {{
      {"Al Nakheel General Hospital", "مستشفى النخيل العام"},
      {"Al Olaya Medical Center", "مركز العليا الطبي"},
      {"Al Malaz Specialist Hospital", "مستشفى الملز التخصصي"},
  }};
  const std::array<std::array<double, 2>, 3> hospital_places = {
      {{24.7743, 46.6388}, {24.6995, 46.6837}, {24.6636, 46.7335}}};
  std::vector<std::int64_t> hospitals;
  for (std::size_t i = 0; i < hospital_names.size(); ++i) {
    db.run(
        "INSERT INTO hospitals (organization_id, name_en, name_ar, latitude, longitude) "
        "VALUES (?, ?, ?, ?, ?)",
        {organization_id, hospital_names[i][0], hospital_names[i][1], hospital_places[i][0],
         hospital_places[i][1]});
    // Kept in the order of hospital_names, which the hospital - 1 lookups below depend on.
    hospitals.push_back(db.last_insert_id());
  }

  std::vector<std::int64_t> rooms;
  for (const auto& room : kRooms) {
    db.run(
        "INSERT INTO emergency_rooms (organization_id, hospital_id, standard_type_id, "
        "user_name, password_hash, latitude, longitude, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {organization_id, hospitals[static_cast<std::size_t>(room.hospital - 1)],
         static_cast<std::int64_t>(room.type), room.user_name,
         demo_password_hash(room.password, room.password_hash, hashes), room.latitude,
         room.longitude, now - 380 * kDay});
    rooms.push_back(db.last_insert_id());
  }

  // Runs parallel to rooms: entry r holds the physician ids of rooms[r], from which that room's
  // cases choose.
  std::vector<std::vector<std::int64_t>> doctors_by_room(rooms.size());
  for (const auto& doctor : kDoctors) {
    // The extra 3600 seconds place a physician with days_ago 0 one hour in the past instead of at
    // this very moment.
    db.run(
        "INSERT INTO physicians (emergency_room_id, hospital_id, dr_name, specialty_name, "
        "created_at) VALUES (?, ?, ?, ?, ?)",
        {rooms[static_cast<std::size_t>(doctor.room)],
         hospitals[static_cast<std::size_t>(doctor.hospital - 1)], doctor.name, doctor.specialty,
         now - doctor.days_ago * kDay - 3600});
    doctors_by_room[static_cast<std::size_t>(doctor.room)].push_back(db.last_insert_id());
  }

  for (std::size_t r = 0; r < rooms.size(); ++r) {
    const Value hospital_id = hospitals[static_cast<std::size_t>(kRooms[r].hospital - 1)];
    // Starts again for each room, so every room has its own numbers from 1.
    std::int64_t queue = 0;
    // Ages are drawn in minutes and turned into seconds. The first four cases are 5 to 300 minutes
    // old, at most five hours, so they fall under the six-hour limit and take a fresh status. The
    // others reach 10079 minutes, one minute short of seven days.
    for (int i = 0; i < kRooms[r].case_count; ++i) {
      // The first cases of each room fall in the last few hours so "today" is never empty.
      const std::int64_t age =
          i < 4 ? between(random, 5, 300) * 60 : between(random, 0, 7 * 24 * 60 - 1) * 60;
      const auto status = status_for(age, random);
      const bool waiting = model::is_waiting(status);
      const auto& doctors = doctors_by_room[r];
      // Cases awaiting a response or rejected have no physician. The empty test comes before the
      // draw because a room without physicians would otherwise ask for a number between 0 and -1.
      const Value specialist = status == model::CaseStatus::AwaitingResponse ||
                                       status == model::CaseStatus::Rejected || doctors.empty()
                                   ? Value(nullptr)
                                   : Value(doctors[static_cast<std::size_t>(between(
                                         random, 0, static_cast<int>(doctors.size()) - 1))]);
      // Only the chosen branch of the conditional runs, so the queue number rises for waiting
      // cases alone and the numbers have no gaps.
      add_case(db, rooms[r], hospital_id, status, specialist,
               waiting ? Value(++queue) : Value(nullptr), now - age, random);
    }
  }
  transaction.commit();
  return true;
}

Arrival add_arrival(Connection& db, std::int64_t now, std::mt19937& random,
                    std::int64_t previous_room_id) {
  Transaction transaction(db);
  const char* const columns = "SELECT id AS id, hospital_id AS hospital_id FROM emergency_rooms ";
  // Comparing ids instead of looking the previous room up works even if that room has been
  // deleted. With rooms 1 to 5, a previous id of 3 gives 4, while 5 finds nothing and the next
  // query returns 1. The starting value 0 gives the first room.
  auto room = db.row(std::string(columns) + "WHERE id > ? ORDER BY id LIMIT 1", {previous_room_id});
  if (!room) room = db.row(std::string(columns) + "ORDER BY id LIMIT 1");
  // With no rooms at all, both ids come back as 0 and nothing is inserted. The caller then keeps
  // its previous room id.
  if (!room) return {};
  const auto room_id = room->integer("id");
  const auto case_id = add_case(db, room_id, room->integer("hospital_id"),
                                model::CaseStatus::AwaitingResponse, nullptr, nullptr, now, random);
  transaction.commit();
  // The order must match the fields of Arrival: both are 64-bit integers, so swapping them would
  // still compile.
  return {case_id, room_id};
}

}  // namespace tekrin::demo

#pragma once

#include <cstdint>
#include <string>

namespace tekrin::domain {

constexpr int kMinUserName = 3;
constexpr int kMaxUserName = 64;
constexpr int kMinPassword = 8;
// The emergency-room sign-in screen takes nothing shorter, so a shorter
// password would make an account nobody can sign in to.
constexpr int kMinEmergencyRoomPassword = 12;
constexpr int kMaxPassword = 256;
constexpr int kMaxName = 200;

// Counts characters, not bytes, so Arabic text gets the same limits as Latin.
std::size_t character_count(const std::string& utf8);
void check_length(const std::string& field, const std::string& value, int min, int max);
void check_range(const std::string& field, double value, double min, double max);
void check_positive(const std::string& field, std::int64_t value);
// Removes blanks (any Unicode white space) at both ends.
std::string trim_blanks(const std::string& value);
// Removes blanks at both ends, then refuses a name that is empty or holds
// control, bidirectional-override or zero-width characters; returns the
// trimmed name.
std::string check_user_name(const std::string& field, const std::string& value);
// Names shown to people may be in any script but never hold control or
// bidirectional-override characters.
void check_display_name(const std::string& field, const std::string& value);

}  // namespace tekrin::domain

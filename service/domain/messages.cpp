/*
 * Holds the English and Arabic texts and turns a message key into words for a reader. A
 * ServiceError carries a key, its arguments and perhaps a subject; only when text is called with a
 * language are the subject's name and the message looked up and the placeholders filled. Both
 * tables are indexed directly by enum value, which the compile-time order checks make possible.
 * The helpers at the end build refusals used in several places.
 */
#include "domain/messages.hpp"

#include <array>
#include <cstdio>

namespace tekrin::domain {
namespace {

// One message in both languages. Names in braces, such as {field}, are placeholders for fill and
// must be spelled alike in both texts.
struct Text {
  MessageKey key;
  const char* name;
  const char* en;
  const char* ar;
};

// In the order of the keys, one row each: checked below, so a key without a
// row does not build.
constexpr Text kTexts[] = {
    {MessageKey::InvalidJson, "invalidJson", "The request body is not valid JSON",
     "جسم الطلب ليس JSON صالحًا"},
    {MessageKey::BodyNotObject, "bodyNotObject", "The request body must be a JSON object",
     "يجب أن يكون جسم الطلب كائن JSON"},
    {MessageKey::Required, "required", "{field} is required", "الحقل {field} مطلوب"},
    {MessageKey::MustBeString, "mustBeString", "{field} must be a string",
     "يجب أن يكون الحقل {field} نصًا"},
    {MessageKey::MustBeInteger, "mustBeInteger", "{field} must be an integer",
     "يجب أن يكون الحقل {field} عددًا صحيحًا"},
    {MessageKey::MustBePositive, "mustBePositive", "{field} must be a positive integer",
     "يجب أن يكون الحقل {field} عددًا صحيحًا موجبًا"},
    {MessageKey::MustBeNumber, "mustBeNumber", "{field} must be a number",
     "يجب أن يكون الحقل {field} رقمًا"},
    {MessageKey::MustBeBoolean, "mustBeBoolean", "{field} must be true or false",
     "يجب أن تكون قيمة الحقل {field} true أو false"},
    {MessageKey::InvalidCharacters, "invalidCharacters",
     "{field} contains characters that are not allowed",
     "يحتوي الحقل {field} على أحرف غير مسموح بها"},
    {MessageKey::TooShort, "tooShort", "{field} must be at least {min} characters",
     "يجب ألا يقل عدد أحرف الحقل {field} عن {min}"},
    {MessageKey::TooLong, "tooLong", "{field} must be at most {max} characters",
     "يجب ألا يزيد الحقل {field} عن {max} حرفًا"},
    {MessageKey::OutOfRange, "outOfRange", "{field} must be between {min} and {max}",
     "يجب أن يكون الحقل {field} بين {min} و{max}"},
    {MessageKey::OneOf, "oneOf", "{field} must be one of {values}",
     "يجب أن يكون الحقل {field} أحد القيم {values}"},
    {MessageKey::UnknownType, "unknownType", "{field} does not name an emergency room type",
     "الحقل {field} لا يشير إلى نوع غرفة طوارئ معروف"},
    {MessageKey::UnknownPlan, "unknownPlan", "{field} does not name a subscription plan",
     "الحقل {field} لا يشير إلى خطة اشتراك معروفة"},
    {MessageKey::NotFound, "notFound", "{what} not found", "لم يتم العثور على {what}"},
    {MessageKey::RouteNotFound, "routeNotFound", "No such path", "المسار غير موجود"},
    {MessageKey::MethodNotAllowed, "methodNotAllowed", "This method is not allowed on this path",
     "هذه الطريقة غير مسموح بها على هذا المسار"},
    {MessageKey::Unauthorized, "unauthorized",
     "Sign-in required: the access token is missing, expired or not valid",
     "يلزم تسجيل الدخول: رمز الوصول مفقود أو منتهي الصلاحية أو غير صالح"},
    {MessageKey::InvalidCredentials, "invalidCredentials", "Invalid credentials",
     "اسم المستخدم أو كلمة المرور غير صحيحة"},
    {MessageKey::InvalidRefreshToken, "invalidRefreshToken", "The refresh token is not valid",
     "رمز التحديث غير صالح"},
    {MessageKey::TooManyAttempts, "tooManyAttempts",
     "Too many failed sign-in attempts; try again later",
     "محاولات تسجيل دخول فاشلة كثيرة؛ حاول مرة أخرى لاحقًا"},
    {MessageKey::TooManyPasswordAttempts, "tooManyPasswordAttempts",
     "Too many wrong passwords; try again later",
     "محاولات كثيرة بكلمة مرور خاطئة؛ حاول مرة أخرى لاحقًا"},
    {MessageKey::UserNameTaken, "userNameTaken", "The user name is already taken",
     "اسم المستخدم مستخدم بالفعل"},
    {MessageKey::RegistrationClosed, "registrationClosed",
     "Creating organizations is not allowed on this service",
     "إنشاء المؤسسات غير مسموح به في هذه الخدمة"},
    {MessageKey::EmergencyRoomLimitReached, "emergencyRoomLimitReached",
     "The subscription plan allows at most {limit} emergency rooms",
     "تسمح خطة الاشتراك بحد أقصى {limit} من غرف الطوارئ"},
    {MessageKey::WrongOldPassword, "wrongOldPassword", "The current password is not correct",
     "كلمة المرور الحالية غير صحيحة"},
    {MessageKey::PayloadTooLarge, "payloadTooLarge", "The request body is larger than 1 MiB",
     "جسم الطلب أكبر من 1 ميغابايت"},
    {MessageKey::UnsupportedMediaType, "unsupportedMediaType",
     "The request body must be sent as application/json",
     "يجب إرسال جسم الطلب بصيغة application/json"},
    {MessageKey::BadRequest, "badRequest", "The request could not be read", "تعذرت قراءة الطلب"},
    {MessageKey::DatabaseUnavailable, "databaseUnavailable",
     "The service cannot reach its database right now; try again in a moment",
     "لا تستطيع الخدمة الوصول إلى قاعدة بياناتها الآن؛ حاول مرة أخرى بعد قليل"},
    {MessageKey::InternalError, "internalError", "The service could not complete the request",
     "تعذر على الخدمة إتمام الطلب"},
};

// The loop catches rows that are swapped or missing in the middle. A missing last row would pass
// it, as each remaining row still matches its index, so the count is compared as well. This needs
// Count to stay the last enumerator and the keys to be numbered from 0 without gaps.
constexpr bool in_key_order() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    if (kTexts[i].key != static_cast<MessageKey>(i)) return false;
  }
  return std::size(kTexts) == static_cast<std::size_t>(MessageKey::Count);
}
static_assert(in_key_order(), "every message key needs one row, in the order of the keys");

// Names for the kinds of things a message can be about, put in place of {what}.
struct SubjectText {
  Subject subject;
  const char* en;
  const char* ar;
};

constexpr SubjectText kSubjects[] = {
    {Subject::Organization, "Organization", "المؤسسة"},
    {Subject::Hospital, "Hospital", "المستشفى"},
    {Subject::EmergencyRoom, "Emergency room", "غرفة الطوارئ"},
    {Subject::Physician, "Physician", "الطبيب"},
    {Subject::EmergencyCase, "Emergency case", "الحالة الطارئة"},
};

// The same check as in_key_order, for the table that subject_name indexes.
constexpr bool in_subject_order() {
  for (std::size_t i = 0; i < std::size(kSubjects); ++i) {
    if (kSubjects[i].subject != static_cast<Subject>(i)) return false;
  }
  return std::size(kSubjects) == static_cast<std::size_t>(Subject::Count);
}
static_assert(in_subject_order(), "every subject needs one row, in the order of the subjects");

// An empty text is a fault of the catalog; the reader still gets words (the
// other language's, else the general failure) and the log names the gap.
std::string text_in(Language language, const char* arabic, const char* english,
                    std::string_view name) {
  // Arabic falls back to English, but a missing English text read in English goes on to the
  // general failure.
  const char* text = language == Language::Arabic ? arabic : english;
  if (text != nullptr && *text != '\0') return text;
  // A string_view need not end in a zero byte, so its length is passed along with the pointer.
  std::fprintf(stderr, "message %.*s has no %s text\n", static_cast<int>(name.size()), name.data(),
               language_code(language).c_str());
  if (english != nullptr && *english != '\0') return english;
  // Read straight from the table instead of through message, so an empty fallback text cannot lead
  // back into this function.
  const auto& fallback = kTexts[static_cast<std::size_t>(MessageKey::InternalError)];
  return language == Language::Arabic ? fallback.ar : fallback.en;
}

// Replaces every occurrence of each named placeholder. With field = newPassword and min = 8,
// "{field} must be at least {min} characters" becomes "newPassword must be at least 8 characters".
// A placeholder without an argument stays in the text as it is, and an argument without a
// placeholder has no effect.
std::string fill(std::string text, const std::map<std::string, std::string>& args) {
  for (const auto& [name, value] : args) {
    const std::string placeholder = "{" + name + "}";
    // The search goes on after the inserted value. Starting again at the same place would never
    // end for a value that contains its own placeholder.
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

}  // namespace

// Only the exact code "ar" selects Arabic; "AR", "ar-EG" and an empty code all give English.
Language language_from_code(const std::string& code) {
  return code == "ar" ? Language::Arabic : Language::English;
}

std::string language_code(Language language) { return language == Language::Arabic ? "ar" : "en"; }

// The view points at a string literal, so it stays valid for the whole run. Count is not a message
// and has no row, so it must not be passed here or to message.
std::string_view message_key_name(MessageKey key) {
  return kTexts[static_cast<std::size_t>(key)].name;
}

std::string message(Language language, MessageKey key,
                    const std::map<std::string, std::string>& args) {
  const auto& text = kTexts[static_cast<std::size_t>(key)];
  return fill(text_in(language, text.ar, text.en, text.name), args);
}

// A subject has no key name of its own, so the log line for a missing text says just "subject".
std::string subject_name(Language language, Subject subject) {
  const auto& text = kSubjects[static_cast<std::size_t>(subject)];
  return text_in(language, text.ar, text.en, "subject");
}

// The subject is named here and not when the error is built, because its word depends on the
// reader's language. The arguments are copied first, so the same error can be rendered again in
// the other language.
std::string ServiceError::text(Language language) const {
  if (!subject_) return message(language, key_, args_);
  auto filled = args_;
  filled["what"] = subject_name(language, *subject_);
  return message(language, key_, filled);
}

// Keeps the subject as a value: for Subject::Physician the English text becomes "Physician not
// found".
ServiceError not_found(Subject what) {
  return ServiceError(404, "NOT_FOUND", MessageKey::NotFound).about(what);
}

// Supplies only {field}, so it suits rules whose text has no other placeholder. TooShort,
// OutOfRange or OneOf need their limits or values passed as well. The field name appears as given
// in both languages.
ServiceError validation_error(const std::string& field, MessageKey rule) {
  return ServiceError(400, "VALIDATION_ERROR", rule, {{"field", field}});
}

ServiceError user_name_taken() {
  return ServiceError(409, "USERNAME_TAKEN", MessageKey::UserNameTaken);
}

}  // namespace tekrin::domain

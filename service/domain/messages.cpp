#include "domain/messages.hpp"

#include <unordered_map>
#include <utility>

namespace tekrin::domain {
namespace {

struct Text {
  const char* en;
  const char* ar;
};

const std::unordered_map<std::string, Text>& catalog() {
  static const std::unordered_map<std::string, Text> texts = {
      {"invalidJson", {"The request body is not valid JSON", "جسم الطلب ليس JSON صالحًا"}},
      {"bodyNotObject",
       {"The request body must be a JSON object", "يجب أن يكون جسم الطلب كائن JSON"}},
      {"required", {"{field} is required", "الحقل {field} مطلوب"}},
      {"mustBeString", {"{field} must be a string", "يجب أن يكون الحقل {field} نصًا"}},
      {"mustBeInteger", {"{field} must be an integer", "يجب أن يكون الحقل {field} عددًا صحيحًا"}},
      {"mustBePositive",
       {"{field} must be a positive integer", "يجب أن يكون الحقل {field} عددًا صحيحًا موجبًا"}},
      {"mustBeNumber", {"{field} must be a number", "يجب أن يكون الحقل {field} رقمًا"}},
      {"mustBeBoolean",
       {"{field} must be true or false", "يجب أن تكون قيمة الحقل {field} true أو false"}},
      {"invalidCharacters",
       {"{field} contains characters that are not allowed",
        "يحتوي الحقل {field} على أحرف غير مسموح بها"}},
      {"tooShort",
       {"{field} must be at least {min} characters",
        "يجب ألا يقل عدد أحرف الحقل {field} عن {min}"}},
      {"tooLong",
       {"{field} must be at most {max} characters", "يجب ألا يزيد الحقل {field} عن {max} حرفًا"}},
      {"outOfRange",
       {"{field} must be between {min} and {max}", "يجب أن يكون الحقل {field} بين {min} و{max}"}},
      {"oneOf",
       {"{field} must be one of {values}", "يجب أن يكون الحقل {field} أحد القيم {values}"}},
      {"unknownType",
       {"{field} does not name an emergency room type",
        "الحقل {field} لا يشير إلى نوع غرفة طوارئ معروف"}},
      {"unknownPlan",
       {"{field} does not name a subscription plan",
        "الحقل {field} لا يشير إلى خطة اشتراك معروفة"}},
      {"notFound", {"{what} not found", "لم يتم العثور على {what}"}},
      {"routeNotFound", {"No such path", "المسار غير موجود"}},
      {"methodNotAllowed",
       {"This method is not allowed on this path", "هذه الطريقة غير مسموح بها على هذا المسار"}},
      {"unauthorized",
       {"Sign-in required: the access token is missing, expired or not valid",
        "يلزم تسجيل الدخول: رمز الوصول مفقود أو منتهي الصلاحية أو غير صالح"}},
      {"invalidCredentials", {"Invalid credentials", "اسم المستخدم أو كلمة المرور غير صحيحة"}},
      {"invalidRefreshToken", {"The refresh token is not valid", "رمز التحديث غير صالح"}},
      {"tooManyAttempts",
       {"Too many failed sign-in attempts; try again later",
        "محاولات تسجيل دخول فاشلة كثيرة؛ حاول مرة أخرى لاحقًا"}},
      {"tooManyPasswordAttempts",
       {"Too many wrong passwords; try again later",
        "محاولات كثيرة بكلمة مرور خاطئة؛ حاول مرة أخرى لاحقًا"}},
      {"userNameTaken", {"The user name is already taken", "اسم المستخدم مستخدم بالفعل"}},
      {"registrationClosed",
       {"Creating organizations is not allowed on this service",
        "إنشاء المؤسسات غير مسموح به في هذه الخدمة"}},
      {"emergencyRoomLimitReached",
       {"The subscription plan allows at most {limit} emergency rooms",
        "تسمح خطة الاشتراك بحد أقصى {limit} من غرف الطوارئ"}},
      {"wrongOldPassword",
       {"The current password is not correct", "كلمة المرور الحالية غير صحيحة"}},
      {"payloadTooLarge",
       {"The request body is larger than 1 MiB", "جسم الطلب أكبر من 1 ميغابايت"}},
      {"unsupportedMediaType",
       {"The request body must be sent as application/json",
        "يجب إرسال جسم الطلب بصيغة application/json"}},
      {"badRequest", {"The request could not be read", "تعذرت قراءة الطلب"}},
      {"databaseUnavailable",
       {"The service cannot reach its database right now; try again in a moment",
        "لا تستطيع الخدمة الوصول إلى قاعدة بياناتها الآن؛ حاول مرة أخرى بعد قليل"}},
      {"internalError",
       {"The service could not complete the request", "تعذر على الخدمة إتمام الطلب"}},
      {"what.organization", {"Organization", "المؤسسة"}},
      {"what.hospital", {"Hospital", "المستشفى"}},
      {"what.emergencyRoom", {"Emergency room", "غرفة الطوارئ"}},
      {"what.physician", {"Physician", "الطبيب"}},
      {"what.emergencyCase", {"Emergency case", "الحالة الطارئة"}},
  };
  return texts;
}

std::string fill(std::string text, const std::map<std::string, std::string>& args) {
  for (const auto& [name, value] : args) {
    const std::string placeholder = "{" + name + "}";
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

}  // namespace

Language languageFromCode(const std::string& code) {
  return code == "ar" ? Language::Arabic : Language::English;
}

std::string languageCode(Language language) { return language == Language::Arabic ? "ar" : "en"; }

std::string message(Language language, const std::string& key,
                    const std::map<std::string, std::string>& args) {
  const auto& texts = catalog();
  auto found = texts.find(key);
  if (found == texts.end()) return key;
  auto filled = args;
  if (auto what = filled.find("what"); what != filled.end()) {
    filled["what"] = message(language, "what." + what->second);
  }
  return fill(language == Language::Arabic ? found->second.ar : found->second.en, filled);
}

ServiceError notFound(const std::string& what) {
  return ServiceError(404, "NOT_FOUND", "notFound", {{"what", what}});
}

ServiceError validationError(const std::string& field, const std::string& rule) {
  return ServiceError(400, "VALIDATION_ERROR", rule, {{"field", field}});
}

ServiceError userNameTaken() { return ServiceError(409, "USERNAME_TAKEN", "userNameTaken"); }

}  // namespace tekrin::domain

import { zodResolver } from "@hookform/resolvers/zod";
import { ArrowLeft, ArrowRight } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useForm } from "react-hook-form";
import { Link, useNavigate } from "react-router";
import { Button } from "../../kit/controls/Button";
import { Form, InputField } from "../../kit/controls/Form";
import { LanguageToggle, useTranslation } from "../../kit/localization";
import { showPlainSuccess } from "../../kit/notifications";
import type { Role } from "../session";
import { homePathForRole } from "../auth/accessRules";
import { focusHeadingOnArrival } from "../frames/arrivalFocus";
import { useAuth } from "../auth/useAuth";
import { loginSchema, signInErrorText, type LoginInput, type LoginValues } from "./loginSchema";
import { SignInBackground } from "./SignInBackground";

const INVALID_LOOK = "border-red-500 hover:border-red-500 focus:border-red-500";

export interface LoginFormProps {
  role: Role;
}

export function LoginForm({ role }: LoginFormProps) {
  const { t, i18n } = useTranslation();
  const auth = useAuth();
  const navigate = useNavigate();
  const [errorText, setErrorText] = useState<string | null>(null);
  const sentOn = useRef(false);
  const submitting = useRef(false);
  const form = useForm<LoginInput, unknown, LoginValues>({
    resolver: zodResolver(loginSchema),
    defaultValues: { userName: "", password: "" },
  });

  const signIn = role === "organization" ? auth.loginOrganization : auth.loginEmergencyRoom;
  const alreadySignedIn = Boolean(role === "organization" ? auth.organization : auth.emergencyRoom);
  const home = homePathForRole(role);

  useEffect(() => {
    if (alreadySignedIn && !sentOn.current && !submitting.current) {
      sentOn.current = true;
      void navigate(home);
    }
  }, [alreadySignedIn, home, navigate]);

  async function submit(values: LoginValues) {
    if (sentOn.current) return;
    setErrorText(null);
    submitting.current = true;
    // Asked before the call: the next screen may be drawn before the call's answer is read here.
    focusHeadingOnArrival();
    try {
      await signIn({ userName: values.userName, password: values.password });
      sentOn.current = true;
      showPlainSuccess(t("auth.loginSuccess"));
    } catch (failure) {
      focusHeadingOnArrival(false);
      form.reset({ userName: form.getValues("userName"), password: "" });
      setErrorText(signInErrorText(failure, t));
    } finally {
      submitting.current = false;
    }
  }

  const busy = form.formState.isSubmitting;
  const BackArrow = i18n.language === "ar" ? ArrowRight : ArrowLeft;

  return (
    <main className="relative isolate flex min-h-screen flex-col items-center justify-center p-4">
      <SignInBackground />
      <Link to="/" className="absolute start-4 top-4 flex items-center gap-1 font-bold text-secondary-900">
        <BackArrow aria-hidden="true" className="size-5" />
        {t("common.goBack")}
      </Link>
      <LanguageToggle look="compact" className="absolute end-4 top-4" />
      <div className="w-96 rounded-3xl bg-white p-8 shadow-sm">
        <h1 className="mb-6 text-lg font-semibold text-secondary-900">{t(`auth.loginTitle.${role}`)}</h1>
        {errorText ? (
          <p role="alert" className="mb-4 rounded-standard bg-red-50 p-3 text-sm text-error-600">
            {errorText}
          </p>
        ) : null}
        <Form {...form}>
          {/* The handler is made on submit, not during render, because submit reads refs. */}
          <form noValidate onSubmit={(event) => void form.handleSubmit(submit)(event)} className="flex flex-col gap-4">
            <InputField
              control={form.control}
              name="userName"
              label={t("auth.username")}
              autoComplete="username"
              placeholder={t("auth.usernamePlaceholder")}
              disabled={busy}
              className="h-12"
              invalidClassName={INVALID_LOOK}
            />
            <InputField
              control={form.control}
              name="password"
              label={t("auth.password")}
              type="password"
              autoComplete="current-password"
              placeholder={t("auth.passwordPlaceholder")}
              disabled={busy}
              className="h-12"
              invalidClassName={INVALID_LOOK}
            />
            <Button type="submit" disabled={busy} className="h-12 w-full">
              {busy ? t("auth.loggingIn") : t("auth.login")}
            </Button>
          </form>
        </Form>
      </div>
    </main>
  );
}

export function OrganizationLoginPage() {
  return <LoginForm role="organization" />;
}

export function EmergencyRoomLoginPage() {
  return <LoginForm role="emergency_room" />;
}

import type { CSSProperties } from "react";
import { Link } from "react-router";
import { useTranslation } from "../../kit/localization";
import { loginPathForRole } from "../auth/accessRules";
import { SignInBackground } from "./SignInBackground";

interface ChoiceCardProps {
  to: string;
  label: string;
  illustration: string;
}

// The line drawing is a mask, so its colour follows the card's hover and pressed states.
function illustrationMask(path: string): CSSProperties {
  const image = `url("${path}")`;
  return {
    maskImage: image,
    WebkitMaskImage: image,
    maskSize: "100% 100%",
    WebkitMaskSize: "100% 100%",
    maskRepeat: "no-repeat",
    WebkitMaskRepeat: "no-repeat",
  };
}

function ChoiceCard({ to, label, illustration }: ChoiceCardProps) {
  return (
    <Link
      to={to}
      className="group relative flex h-[220px] w-[350px] items-center justify-center overflow-hidden rounded-3xl bg-white shadow-sm transition-transform duration-75 hover:scale-[0.99] active:scale-[0.98]"
    >
      <span
        aria-hidden="true"
        className="absolute inset-0 bg-neutral-100 transition-colors duration-75 group-hover:bg-secondary-200 group-active:bg-secondary-300"
        style={illustrationMask(illustration)}
      />
      <span className="relative px-3 text-center text-5xl leading-[1.2] font-bold tracking-tight text-neutral-500 transition-colors duration-75 group-hover:text-secondary-800 group-active:text-secondary-950">
        {label}
      </span>
    </Link>
  );
}

export function LandingPage() {
  const { t } = useTranslation();
  return (
    <main className="relative isolate flex min-h-screen flex-col items-center justify-center gap-8 p-4">
      <SignInBackground />
      {/* The cards say it all to the eye; a screen reader still needs the page's heading. */}
      <h1 className="sr-only">{t("auth.firstPage.title")}</h1>
      <ChoiceCard
        to={loginPathForRole("organization")}
        label={t("auth.firstPage.organization")}
        illustration="/illustrations/organization-card.svg"
      />
      <ChoiceCard
        to={loginPathForRole("emergency_room")}
        label={t("auth.firstPage.emergency_room")}
        illustration="/illustrations/emergency-room-card.svg"
      />
    </main>
  );
}

import { useState } from "react";
import { MemoryRouter } from "react-router";
import { Button } from "../kit/controls";
import { useTranslation } from "../kit/localization";
import {
  showErrorText,
  showErrorToast,
  showPlainSuccess,
  showSuccessToast,
  showToastCard,
  ToastCard,
} from "../kit/notifications";
import { ErrorBoundary, ErrorFallback, LoadingOverlay, NotFoundPage } from "../kit/screens";
import { GallerySection } from "./GallerySection";

export function NotificationSection() {
  const { t } = useTranslation();
  return (
    <GallerySection id="notifications" title="Notifications">
      <div data-testid="toast-cards" className="flex flex-wrap gap-4">
        <ToastCard id="gallery-default" message={t("organization.emergencyRooms.messages.error")} />
        <ToastCard id="gallery-success" variant="success" message={t("er.physicians.create.messages.success")} />
        <ToastCard id="gallery-error" variant="error" message="Error: Request timed out (TIMEOUT)" />
      </div>
      <div className="flex flex-wrap gap-2">
        <Button
          variant="primary-outline"
          data-testid="raise-default"
          onClick={() => showToastCard(t("common.loading"))}
        >
          default
        </Button>
        <Button
          variant="success-outline"
          data-testid="raise-success"
          onClick={() => showSuccessToast(t("er.patients.messages.updateSuccess"))}
        >
          success
        </Button>
        <Button
          variant="error-outline"
          data-testid="raise-error"
          onClick={() => showErrorToast({ message: "Request timed out", code: "TIMEOUT" })}
        >
          showErrorToast
        </Button>
        <Button
          variant="error-ghost"
          data-testid="raise-error-text"
          onClick={() => showErrorText(t("auth.errors.invalidCredentials"))}
        >
          showErrorText
        </Button>
        <Button
          variant="dark-outline"
          data-testid="raise-plain"
          onClick={() => showPlainSuccess(t("auth.loginSuccess"))}
        >
          plain success
        </Button>
      </div>
    </GallerySection>
  );
}

// A transform makes the box the frame of the screens' fixed and full-height layouts.
const frame =
  "relative h-[28rem] overflow-hidden [&>div]:min-h-full! rounded-standard border border-neutral-200 [transform:translateZ(0)]";

function Unstable({ broken }: { broken: boolean }) {
  if (broken) throw new Error("The case list could not be drawn");
  return <p className="p-4">The screen below the boundary draws normally.</p>;
}

export function ScreenSection() {
  const [broken, setBroken] = useState(false);
  return (
    <GallerySection id="screens" title="Loading, error and not-found screens">
      <div className="grid gap-4 md:grid-cols-2">
        <div data-testid="loading-frame" className={frame}>
          <p className="p-4">Content under the overlay</p>
          <LoadingOverlay />
        </div>
        <div data-testid="fallback-frame" className={frame}>
          <ErrorFallback error={new Error("Request failed with status code 500")} resetErrorBoundary={() => {}} />
        </div>
        <div data-testid="boundary-frame" className={frame}>
          <Button variant="error-outline" className="m-4" data-testid="break-screen" onClick={() => setBroken(true)}>
            Break the screen
          </Button>
          <ErrorBoundary>
            <Unstable broken={broken} />
          </ErrorBoundary>
          {broken && (
            <Button variant="light-ghost" className="absolute top-4 right-4" onClick={() => setBroken(false)}>
              Mend it
            </Button>
          )}
        </div>
        <div data-testid="not-found-frame" className={frame}>
          <MemoryRouter>
            <NotFoundPage />
          </MemoryRouter>
        </div>
      </div>
    </GallerySection>
  );
}

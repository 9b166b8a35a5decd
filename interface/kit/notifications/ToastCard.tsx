import { cva } from "class-variance-authority";
import { X } from "lucide-react";
import { toast } from "sonner";
import { Button, type ButtonVariant } from "../controls/Button";
import { useTranslation } from "../localization";
import { mergeClasses } from "../theme/mergeClasses";

export type ToastCardVariant = "default" | "error" | "success";

const cardVariants = cva("w-full min-w-80 rounded-xl border p-3 shadow-lg sm:max-w-80", {
  variants: {
    variant: {
      default: "border-neutral-100 bg-white text-neutral-600",
      error: "border-error-100 bg-error-50 text-error-600",
      success: "border-success-100 bg-success-50 text-success-700",
    },
  },
  defaultVariants: { variant: "default" },
});

const dismissVariant: Record<ToastCardVariant, ButtonVariant> = {
  default: "primary-solid",
  error: "error-solid",
  success: "success-solid",
};

export interface ToastCardProps {
  id: string | number;
  message: string;
  variant?: ToastCardVariant;
  className?: string;
}

export function ToastCard({ id, message, variant = "default", className }: ToastCardProps) {
  const { t } = useTranslation();
  return (
    <div data-slot="toast-card" data-variant={variant} className={mergeClasses(cardVariants({ variant }), className)}>
      <div className="flex justify-end">
        <Button
          variant={dismissVariant[variant]}
          size="small-icon"
          className="size-6"
          aria-label={t("common.close")}
          onClick={() => toast.dismiss(id)}
        >
          <X aria-hidden="true" className="size-3" />
        </Button>
      </div>
      <p>{message}</p>
    </div>
  );
}

/** Raises a notice drawn as a `ToastCard`; returns the notice id. */
export function showToastCard(message: string, variant: ToastCardVariant = "default"): string | number {
  return toast.custom((id) => <ToastCard id={id} message={message} variant={variant} />);
}

export function showSuccessToast(message: string): string | number {
  return showToastCard(message, "success");
}

/** The host's own plain success notice (a success icon and the text on a light card). */
export function showPlainSuccess(message: string): string | number {
  return toast.success(message);
}

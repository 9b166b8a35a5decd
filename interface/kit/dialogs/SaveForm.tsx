import type { BaseSyntheticEvent, ReactNode } from "react";
import { useFormState, type FieldValues, type UseFormReturn } from "react-hook-form";
import { Button } from "../controls/Button";
import { Form } from "../controls/Form";

export interface SaveFormProps<Input extends FieldValues, Values> {
  form: UseFormReturn<Input, unknown, Values>;
  /** The handler `useSaveForm` made. */
  onSubmit: (event?: BaseSyntheticEvent) => void;
  children: ReactNode;
}

// The fields' own messages say what is wrong; the browser's bubbles would say it a second time.
export function SaveForm<Input extends FieldValues, Values>({
  form,
  onSubmit,
  children,
}: SaveFormProps<Input, Values>) {
  return (
    <Form {...form}>
      <form noValidate onSubmit={onSubmit} className="grid gap-4">
        {children}
      </form>
    </Form>
  );
}

export interface SaveButtonProps {
  text: string;
  /** Shown while the save runs, when the button cannot be pressed again. */
  busyText: string;
  className?: string;
}

export function SaveButton({ text, busyText, className }: SaveButtonProps) {
  const { isSubmitting } = useFormState();
  return (
    <Button type="submit" disabled={isSubmitting} className={className}>
      {isSubmitting ? busyText : text}
    </Button>
  );
}
